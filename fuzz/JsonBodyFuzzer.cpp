// A server answer through the JSON response parser and every record mapper, as the screens
// hand it over: the whole value and each of its members.

#include "data/LKBannerModel.h"
#include "data/LKChapterModel.h"
#include "data/LKClassificationModel.h"
#include "data/LKComicDownLoadModel.h"
#include "data/LKComicItemModel.h"
#include "data/LKComicModel.h"
#include "data/LKHomePageModel.h"
#include "news/LKComicPicModel.h"
#include "news/LKComicVideoModel.h"
#include "news/LKComicVideoPlayerModel.h"
#include "news/LKGameVideoModel.h"
#include "news/LKHeadLineModel.h"
#include "platform/foundation/JsonText.h"
#include "platform/net/JsonBody.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <class... Records>
void mapEvery(const nlohmann::json& value)
{
    (static_cast<void>(Records::fromJSON(value)), ...);
    (static_cast<void>(Records::listFromJSON(value)), ...);
}

void mapAll(const nlohmann::json& value)
{
    mapEvery<LKHomePageModel, LKComicModel, LKChapterModel, LKBannerModel, LKClassificationModel, LKComicItemModel,
             LKComicDownLoadModel, LKHeadLineModel, LKComicVideoModel, LKComicVideoPlayerModel, LKGameVideoModel,
             LKComicPicModel>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto result = net::JsonBody::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!result.ok) return 0;
    mapAll(result.value);
    if (result.value.is_object())
        for (const auto& member : result.value) mapAll(member);
    // What the request layer writes to its cache must read back as the same value.
    auto again = foundation::JsonText::parse(foundation::JsonText::dump(result.value, 2));
    if (!again || *again != result.value) __builtin_trap();
    return 0;
}
