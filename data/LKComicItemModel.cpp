/*
 * Maps the five text keys of a chapter page's JSON onto fields of the same names.
 */
#include "data/LKComicItemModel.h"

const kit::RecordSchema<LKComicItemModel>& LKComicItemModel::schema()
{
    // A function-local static, so every later call returns the same schema.
    static const auto schema = kit::RecordSchema<LKComicItemModel>()
        .text("name", &LKComicItemModel::m_name)
        .text("title", &LKComicItemModel::m_title)
        .text("icon", &LKComicItemModel::m_icon)
        .text("page", &LKComicItemModel::m_page)
        .text("number", &LKComicItemModel::m_number);
    return schema;
}
