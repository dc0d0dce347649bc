#pragma once

#include "data/LKComicDownLoadPageModel.h"
#include "platform/kit/Record.h"

// One chapter of a downloadable comic with the addresses of its pages.
class LKComicDownLoadChapterModel : public kit::Record<LKComicDownLoadChapterModel> {
public:
    static const kit::RecordSchema<LKComicDownLoadChapterModel>& schema();

    KIT_TEXT_FIELD(title, setTitle)
    KIT_TEXT_FIELD(number, setNumber)
    KIT_TEXT_FIELD(order, setOrder)
    KIT_LIST_FIELD(LKComicDownLoadPageModel, urls, setUrls)
};
