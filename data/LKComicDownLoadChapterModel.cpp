/*
 * Maps the JSON keys of one downloadable chapter onto its fields, with "urls" read as a list of
 * page records.
 */
#include "data/LKComicDownLoadChapterModel.h"

const kit::RecordSchema<LKComicDownLoadChapterModel>& LKComicDownLoadChapterModel::schema()
{
    // A function-local static, so the schema is built once, on the first call, and then shared.
    static const auto schema = kit::RecordSchema<LKComicDownLoadChapterModel>()
        .text("title", &LKComicDownLoadChapterModel::m_title)
        .text("number", &LKComicDownLoadChapterModel::m_number)
        .text("order", &LKComicDownLoadChapterModel::m_order)
        .list<LKComicDownLoadPageModel>("urls", &LKComicDownLoadChapterModel::m_urls);
    return schema;
}
