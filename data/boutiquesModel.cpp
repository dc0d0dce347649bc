/*
 * Maps the JSON keys "name" and "boutique" onto the record's fields; the schema is built once, on
 * first use.
 */
#include "data/boutiquesModel.h"

const kit::RecordSchema<boutiquesModel>& boutiquesModel::schema()
{
    static const auto schema = kit::RecordSchema<boutiquesModel>()
        .text("name", &boutiquesModel::m_name)
        .list<LKComicModel>("boutique", &boutiquesModel::m_boutique);
    return schema;
}
