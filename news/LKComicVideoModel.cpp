/*
 * Binds the JSON keys of one anime series to its text fields, with the key id filling
 * comicVideoId; the schema is built once, on the first call, and the same instance is returned
 * afterwards.
 */
#include "news/LKComicVideoModel.h"

const kit::RecordSchema<LKComicVideoModel>& LKComicVideoModel::schema()
{
    static const auto schema = kit::RecordSchema<LKComicVideoModel>()
        .text("id", &LKComicVideoModel::m_comicVideoId)
        .text("name", &LKComicVideoModel::m_name)
        .text("total", &LKComicVideoModel::m_total)
        .text("favCount", &LKComicVideoModel::m_favCount)
        .text("update", &LKComicVideoModel::m_update)
        .text("picture", &LKComicVideoModel::m_picture);
    return schema;
}
