/*
 * Maps the content server's comic JSON onto LKComicModel; the key "id" fills comic_id, the column
 * name the stores use.
 */
#include "data/LKComicModel.h"

const kit::RecordSchema<LKComicModel>& LKComicModel::schema()
{
    // Only "chapter" and "order" are marked Optional; the other nine keys take the default
    // presence. The stores never read the chapter list, and only the history store writes order.
    static const auto schema = kit::RecordSchema<LKComicModel>()
        .text("id", &LKComicModel::m_comic_id)
        .text("name", &LKComicModel::m_name)
        .text("icon", &LKComicModel::m_icon)
        .text("author", &LKComicModel::m_author)
        .text("theme", &LKComicModel::m_theme)
        .text("region", &LKComicModel::m_region)
        .text("ranking", &LKComicModel::m_ranking)
        .text("introduction", &LKComicModel::m_introduction)
        .text("state", &LKComicModel::m_state)
        .list<LKChapterModel>("chapter", &LKComicModel::m_chapter, kit::Presence::Optional)
        .text("order", &LKComicModel::m_order, kit::Presence::Optional);
    return schema;
}
