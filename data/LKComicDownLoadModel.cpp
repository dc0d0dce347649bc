/*
 * Maps a downloadable comic's JSON onto its fields; the key "id" fills comic_id, and "chapter"
 * holds chapter records.
 */
#include "data/LKComicDownLoadModel.h"

const kit::RecordSchema<LKComicDownLoadModel>& LKComicDownLoadModel::schema()
{
    // Built once on first call; each link binds one JSON key to one member.
    static const auto schema = kit::RecordSchema<LKComicDownLoadModel>()
        .text("id", &LKComicDownLoadModel::m_comic_id)
        .text("name", &LKComicDownLoadModel::m_name)
        .text("icon", &LKComicDownLoadModel::m_icon)
        .list<LKComicDownLoadChapterModel>("chapter", &LKComicDownLoadModel::m_chapter);
    return schema;
}
