#pragma once

#include "data/LKChapterModel.h"
#include "platform/kit/Record.h"

// A comic as the content server describes it; also the row of the history and favourites stores.
// `order` is the 1-based position, as text, of the chapter last read.
class LKComicModel : public kit::Record<LKComicModel> {
public:
    static const kit::RecordSchema<LKComicModel>& schema();

    KIT_TEXT_FIELD(comic_id, setComic_id)
    KIT_TEXT_FIELD(name, setName)
    KIT_TEXT_FIELD(icon, setIcon)
    KIT_TEXT_FIELD(author, setAuthor)
    KIT_TEXT_FIELD(theme, setTheme)
    KIT_TEXT_FIELD(region, setRegion)
    KIT_TEXT_FIELD(ranking, setRanking)
    KIT_TEXT_FIELD(introduction, setIntroduction)
    KIT_TEXT_FIELD(state, setState)
    KIT_LIST_FIELD(LKChapterModel, chapter, setChapter)
    KIT_TEXT_FIELD(order, setOrder)
};
