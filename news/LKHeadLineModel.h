#pragma once

#include "platform/kit/Record.h"

// One headline of the news tab. Every field is required text (a JSON number arrives as its
// decimal text), so an element missing any of the eight keys makes no record.
class LKHeadLineModel : public kit::Record<LKHeadLineModel> {
public:
    static const kit::RecordSchema<LKHeadLineModel>& schema();

    KIT_TEXT_FIELD(newsId, setNewsId)
    KIT_TEXT_FIELD(title, setTitle)
    KIT_TEXT_FIELD(createtime, setCreatetime)
    KIT_TEXT_FIELD(newsauthor_content, setNewsauthor_content)
    KIT_TEXT_FIELD(newstype_content, setNewstype_content)
    KIT_TEXT_FIELD(popularity, setPopularity)
    KIT_TEXT_FIELD(l_picture, setL_picture)
    KIT_TEXT_FIELD(cover, setCover)
};
