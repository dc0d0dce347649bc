/*
 * Maps "name" and "ranking" onto the record's fields; the static schema is built once, on first
 * use.
 */
#include "data/rankingsModel.h"

const kit::RecordSchema<rankingsModel>& rankingsModel::schema()
{
    static const auto schema = kit::RecordSchema<rankingsModel>()
        .text("name", &rankingsModel::m_name)
        .list<LKComicModel>("ranking", &rankingsModel::m_ranking);
    return schema;
}
