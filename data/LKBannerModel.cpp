/*
 * Maps each JSON key of a home-page banner to one of its text fields; the key "id" fills comic_id.
 */
#include "data/LKBannerModel.h"

const kit::RecordSchema<LKBannerModel>& LKBannerModel::schema()
{
    // A function-local static, so the schema is built once on the first call and every later call
    // returns that same schema.
    static const auto schema = kit::RecordSchema<LKBannerModel>()
        .text("id", &LKBannerModel::m_comic_id)
        .text("name", &LKBannerModel::m_name)
        .text("icon", &LKBannerModel::m_icon)
        .text("author", &LKBannerModel::m_author)
        .text("theme", &LKBannerModel::m_theme)
        .text("region", &LKBannerModel::m_region)
        .text("ranking", &LKBannerModel::m_ranking)
        .text("state", &LKBannerModel::m_state)
        .text("cover", &LKBannerModel::m_cover)
        .text("style", &LKBannerModel::m_style)
        .text("introduction", &LKBannerModel::m_introduction)
        .text("type", &LKBannerModel::m_type)
        .text("advert", &LKBannerModel::m_advert);
    return schema;
}
