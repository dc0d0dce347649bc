#pragma once

#include "platform/kit/Record.h"

// One banner of the home page: the comic it leads to and the banner image `cover`.
class LKBannerModel : public kit::Record<LKBannerModel> {
public:
    static const kit::RecordSchema<LKBannerModel>& schema();

    KIT_TEXT_FIELD(comic_id, setComic_id)
    KIT_TEXT_FIELD(name, setName)
    KIT_TEXT_FIELD(icon, setIcon)
    KIT_TEXT_FIELD(author, setAuthor)
    KIT_TEXT_FIELD(theme, setTheme)
    KIT_TEXT_FIELD(region, setRegion)
    KIT_TEXT_FIELD(ranking, setRanking)
    KIT_TEXT_FIELD(state, setState)
    KIT_TEXT_FIELD(cover, setCover)
    KIT_TEXT_FIELD(style, setStyle)
    KIT_TEXT_FIELD(introduction, setIntroduction)
    KIT_TEXT_FIELD(type, setType)
    KIT_TEXT_FIELD(advert, setAdvert)
};
