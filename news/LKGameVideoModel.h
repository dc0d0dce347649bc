#pragma once

#include "platform/kit/Record.h"

// One game video of the ranking and of a player's related videos. `bigImgUrl` and
// `classification` may be missing; every other key is required.
class LKGameVideoModel : public kit::Record<LKGameVideoModel> {
public:
    static const kit::RecordSchema<LKGameVideoModel>& schema();

    KIT_TEXT_FIELD(gameVideoId, setGameVideoId)
    KIT_TEXT_FIELD(title, setTitle)
    KIT_TEXT_FIELD(favCount, setFavCount)
    KIT_TEXT_FIELD(duration, setDuration)
    KIT_TEXT_FIELD(createTime, setCreateTime)
    KIT_TEXT_FIELD(size, setSize)
    KIT_TEXT_FIELD(bigImgUrl, setBigImgUrl)
    KIT_TEXT_FIELD(imgUrl, setImgUrl)
    KIT_TEXT_FIELD(watchCount, setWatchCount)
    KIT_TEXT_FIELD(url, setUrl)
    KIT_TEXT_FIELD(classification, setClassification)
};
