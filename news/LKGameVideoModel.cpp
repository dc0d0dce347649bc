/*
 * Binds the JSON keys of one game video to its text fields, with id filling gameVideoId; only
 * bigImgUrl and classification are marked Optional. The schema is built once and reused.
 */
#include "news/LKGameVideoModel.h"

const kit::RecordSchema<LKGameVideoModel>& LKGameVideoModel::schema()
{
    static const auto schema = kit::RecordSchema<LKGameVideoModel>()
        .text("id", &LKGameVideoModel::m_gameVideoId)
        .text("title", &LKGameVideoModel::m_title)
        .text("favCount", &LKGameVideoModel::m_favCount)
        .text("duration", &LKGameVideoModel::m_duration)
        .text("createTime", &LKGameVideoModel::m_createTime)
        .text("size", &LKGameVideoModel::m_size)
        .text("bigImgUrl", &LKGameVideoModel::m_bigImgUrl, kit::Presence::Optional)
        .text("imgUrl", &LKGameVideoModel::m_imgUrl)
        .text("watchCount", &LKGameVideoModel::m_watchCount)
        .text("url", &LKGameVideoModel::m_url)
        .text("classification", &LKGameVideoModel::m_classification, kit::Presence::Optional);
    return schema;
}
