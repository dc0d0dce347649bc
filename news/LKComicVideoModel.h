#pragma once

#include "platform/kit/Record.h"

// One anime series, a tile of the series grid. `total` is its episode count as text, which the
// episode request uses as its page size.
class LKComicVideoModel : public kit::Record<LKComicVideoModel> {
public:
    static const kit::RecordSchema<LKComicVideoModel>& schema();

    KIT_TEXT_FIELD(comicVideoId, setComicVideoId)
    KIT_TEXT_FIELD(name, setName)
    KIT_TEXT_FIELD(total, setTotal)
    KIT_TEXT_FIELD(favCount, setFavCount)
    KIT_TEXT_FIELD(update, setUpdate)
    KIT_TEXT_FIELD(picture, setPicture)
};
