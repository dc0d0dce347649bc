/*
 * Binds the JSON keys of one episode to its text fields, with id filling ID and c_id kept under
 * its own name; the schema is built once, on the first call, and then reused.
 */
#include "news/LKComicVideoPlayerModel.h"

const kit::RecordSchema<LKComicVideoPlayerModel>& LKComicVideoPlayerModel::schema()
{
    static const auto schema = kit::RecordSchema<LKComicVideoPlayerModel>()
        .text("c_id", &LKComicVideoPlayerModel::m_c_id)
        .text("duration", &LKComicVideoPlayerModel::m_duration)
        .text("favCount", &LKComicVideoPlayerModel::m_favCount)
        .text("id", &LKComicVideoPlayerModel::m_ID)
        .text("imgUrl", &LKComicVideoPlayerModel::m_imgUrl)
        .text("title", &LKComicVideoPlayerModel::m_title)
        .text("url", &LKComicVideoPlayerModel::m_url)
        .text("watchCount", &LKComicVideoPlayerModel::m_watchCount);
    return schema;
}
