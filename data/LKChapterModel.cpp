/*
 * Maps the chapter keys title, number and order to text fields, building the schema once.
 */
#include "data/LKChapterModel.h"

const kit::RecordSchema<LKChapterModel>& LKChapterModel::schema()
{
    static const auto schema = kit::RecordSchema<LKChapterModel>()
        .text("title", &LKChapterModel::m_title)
        .text("number", &LKChapterModel::m_number)
        .text("order", &LKChapterModel::m_order);
    return schema;
}
