/*
 * Maps the JSON keys of a home-page category to its text fields; the key "id" fills class_id,
 * built once.
 */
#include "data/LKClassificationModel.h"

const kit::RecordSchema<LKClassificationModel>& LKClassificationModel::schema()
{
    static const auto schema = kit::RecordSchema<LKClassificationModel>()
        .text("id", &LKClassificationModel::m_class_id)
        .text("name", &LKClassificationModel::m_name)
        .text("icon", &LKClassificationModel::m_icon);
    return schema;
}
