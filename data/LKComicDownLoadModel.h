#pragma once

#include "data/LKComicDownLoadChapterModel.h"
#include "platform/kit/Record.h"

// A comic prepared for download with all its chapters.
class LKComicDownLoadModel : public kit::Record<LKComicDownLoadModel> {
public:
    static const kit::RecordSchema<LKComicDownLoadModel>& schema();

    KIT_TEXT_FIELD(comic_id, setComic_id)
    KIT_TEXT_FIELD(name, setName)
    KIT_TEXT_FIELD(icon, setIcon)
    KIT_LIST_FIELD(LKComicDownLoadChapterModel, chapter, setChapter)
};
