#pragma once

#include "tools/content-server/Catalogue.h"

#include <nlohmann/json.hpp>

#include <string>

namespace contentserver {

// The JSON form of each catalogue entry, exactly as the app's records read it. Image and video URLs
// are absolute, on the server whose address is given. Identifiers and texts go out as JSON strings;
// counts and durations as JSON numbers, which the app's records turn into their decimal text.
class JsonShapes {
public:
    using Json = nlohmann::ordered_json;

    // {"id","name","icon","author","theme","region","ranking","introduction","state"}
    static Json comic(const Comic& comic, const std::string& base);
    // A comic with "chapter": [{"title","number","order"}] in server order.
    static Json comicDetail(const Comic& comic, const std::string& base);
    static Json chapter(const Chapter& chapter);
    // {"name","title","icon","page","number"}
    static Json page(const Comic& comic, const Chapter& chapter, const PageImage& page, const std::string& base);
    // {"id","name","icon","author","theme","region","ranking","state","cover","style","introduction","type","advert"}
    static Json banner(const Banner& banner, const Comic& comic, const std::string& base);
    // {"id","name","icon"}
    static Json category(const Category& category, const std::string& base);
    // {"carousel_figure":[banner], "boutiques":{"name","boutique"}, "rankings":{"name","ranking"},
    //  "news":{"name","new"}, "classification":[category]}
    static Json homePage(const Catalogue& catalogue, const std::string& base);
    // {"id","title","createtime","newsauthor_content","newstype_content","popularity","l_picture","cover"}
    static Json headline(const Headline& headline, const std::string& base);
    // {"id","title","picture","picture_x","picture_d","classify"}
    static Json wallpaper(const Wallpaper& wallpaper, const std::string& base);
    // {"id","title","favCount","duration","createTime","size",["bigImgUrl"],"imgUrl","watchCount","url",["classification"]}
    static Json gameVideo(const GameVideo& video, const std::string& base);
    // {"id","name","total","favCount","update","picture"}
    static Json series(const AnimeSeries& series, const std::string& base);
    // {"c_id","duration","favCount","id","imgUrl","title","url","watchCount"}
    static Json episode(const AnimeSeries& series, const Episode& episode, const std::string& base);

    template <class T, class Shape>
    static Json list(const std::vector<const T*>& items, Shape shape)
    {
        Json array = Json::array();
        for (const T* item : items)
            array.push_back(shape(*item));
        return array;
    }
};

} // namespace contentserver
