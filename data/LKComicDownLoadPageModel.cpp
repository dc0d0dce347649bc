/*
 * Maps a page's JSON keys "page" and "url" onto its two text fields.
 */
#include "data/LKComicDownLoadPageModel.h"

const kit::RecordSchema<LKComicDownLoadPageModel>& LKComicDownLoadPageModel::schema()
{
    // Built once, on the first call.
    static const auto schema = kit::RecordSchema<LKComicDownLoadPageModel>()
        .text("page", &LKComicDownLoadPageModel::m_page)
        .text("url", &LKComicDownLoadPageModel::m_url);
    return schema;
}
