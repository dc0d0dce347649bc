/*
 * Built once; the comic list is read from the key "new" into m_comic_new.
 */
#include "data/newsModel.h"

const kit::RecordSchema<newsModel>& newsModel::schema()
{
    static const auto schema = kit::RecordSchema<newsModel>()
        .text("name", &newsModel::m_name)
        .list<LKComicModel>("new", &newsModel::m_comic_new);
    return schema;
}
