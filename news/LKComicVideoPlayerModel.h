#pragma once

#include "platform/kit/Record.h"

// One episode of an anime series: a row of the episode player, which plays its `url`.
class LKComicVideoPlayerModel : public kit::Record<LKComicVideoPlayerModel> {
public:
    static const kit::RecordSchema<LKComicVideoPlayerModel>& schema();

    KIT_TEXT_FIELD(c_id, setC_id)
    KIT_TEXT_FIELD(duration, setDuration)
    KIT_TEXT_FIELD(favCount, setFavCount)
    KIT_TEXT_FIELD(ID, setID)
    KIT_TEXT_FIELD(imgUrl, setImgUrl)
    KIT_TEXT_FIELD(title, setTitle)
    KIT_TEXT_FIELD(url, setUrl)
    KIT_TEXT_FIELD(watchCount, setWatchCount)
};
