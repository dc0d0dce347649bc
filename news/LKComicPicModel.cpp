/*
 * Maps the wallpaper record's six JSON keys onto its text fields. The schema is built once, on the
 * first call, and is shared afterwards.
 */
#include "news/LKComicPicModel.h"

const kit::RecordSchema<LKComicPicModel>& LKComicPicModel::schema()
{
    static const auto schema = kit::RecordSchema<LKComicPicModel>()
        .text("id", &LKComicPicModel::m_picId)
        .text("title", &LKComicPicModel::m_title)
        .text("picture", &LKComicPicModel::m_picture)
        .text("picture_x", &LKComicPicModel::m_picture_x)
        .text("picture_d", &LKComicPicModel::m_picture_d)
        .text("classify", &LKComicPicModel::m_classify);
    return schema;
}
