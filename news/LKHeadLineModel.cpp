/*
 * Maps each of the eight JSON keys to its text field, with "id" filling newsId; the schema is
 * built on the first call, and that one object is returned every time after.
 */
#include "news/LKHeadLineModel.h"

const kit::RecordSchema<LKHeadLineModel>& LKHeadLineModel::schema()
{
    static const auto schema = kit::RecordSchema<LKHeadLineModel>()
        .text("id", &LKHeadLineModel::m_newsId)
        .text("title", &LKHeadLineModel::m_title)
        .text("createtime", &LKHeadLineModel::m_createtime)
        .text("newsauthor_content", &LKHeadLineModel::m_newsauthor_content)
        .text("newstype_content", &LKHeadLineModel::m_newstype_content)
        .text("popularity", &LKHeadLineModel::m_popularity)
        .text("l_picture", &LKHeadLineModel::m_l_picture)
        .text("cover", &LKHeadLineModel::m_cover);
    return schema;
}
