#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace contentserver {

struct PageImage {
    int page = 0; // 1-based
    int width = 0;
    int height = 0;
};

struct Chapter {
    int order = 0;  // 1-based position in the comic's chapter list
    int number = 0; // the server's chapter number, used in chapter-page requests (not the order)
    std::string title;
    std::vector<PageImage> pages;
};

struct Comic {
    int id = 0;
    std::string name; // unique in the catalogue: clients find comics by name
    std::string author;
    std::string theme; // the name of its category
    std::string region;
    std::string state;
    std::string introduction;
    long popularity = 0; // sent as the "ranking" text
    long collections = 0;
    int classId = 0;
    std::vector<Chapter> chapters;

    const Chapter* chapterByNumber(int number) const;
};

// A comic a test asks the generator for by name, so a script finds it by what it asked for rather
// than by a name the generator happened to make.
struct FeaturedComic {
    std::string name;
    std::string author;
    // When above 0, each of its chapters has this many ordinary pages (800 x 1200), so that a
    // road through it reads a known number of pages.
    int chapterPages = 0;
};

struct Category {
    int id = 0;
    std::string name;
};

struct Banner {
    int index = 0; // 1-based
    int comicId = 0;
};

struct Headline {
    int id = 0;
    std::string title;
    std::string createTime;
    std::string source;
    std::string type;
    long popularity = 0;
    std::vector<std::string> paragraphs;
};

struct Wallpaper {
    int id = 0;
    int classId = 0;
    std::string title;
    std::string classify;
};

struct GameVideo {
    int id = 0;
    std::string title;
    std::string createTime;
    std::string size;
    std::string classification; // empty: the optional key is left out of the answer
    bool hasBigImage = false;   // false: the optional key "bigImgUrl" is left out
    int duration = 0;           // seconds
    long favCount = 0;
    long watchCount = 0;
    int game = 0; // index of the game it shows; related videos share it
};

struct Episode {
    int id = 0;
    int number = 0; // 1-based within its series
    std::string title;
    int duration = 0; // seconds
    long favCount = 0;
    long watchCount = 0;
};

struct AnimeSeries {
    int id = 0;
    std::string name;
    std::string update;
    long favCount = 0;
    std::vector<Episode> episodes;
};

enum class ImageKind {
    Cover, Banner, CategoryIcon, Page, Wallpaper, WallpaperSmall, WallpaperLarge,
    HeadlineCover, HeadlinePicture, ArticlePicture, GameThumb, GameLarge, SeriesCover, EpisodeThumb
};

// What one served image looks like; the artwork is drawn from it on request.
struct ImageSpec {
    ImageKind kind = ImageKind::Cover;
    int width = 0;
    int height = 0;
    std::uint64_t seed = 0;
    int label = 0;       // the number drawn on the image (page number, comic id, ...)
    int smallLabel = -1; // a second, smaller number (the chapter number of a page), -1 for none
};

// The generated demo catalogue. Lists come back in the order the server sends them.
class Catalogue {
public:
    static constexpr int kRankingTypes = 4;

    unsigned seed() const { return m_seed; }

    const std::vector<Comic>& comics() const { return m_comics; }
    const std::vector<Category>& categories() const { return m_categories; }
    const std::vector<Banner>& banners() const { return m_banners; }
    const std::vector<Headline>& headlines() const { return m_headlines; }
    const std::vector<Wallpaper>& wallpapers() const { return m_wallpapers; }
    const std::vector<GameVideo>& gameVideos() const { return m_gameVideos; }
    const std::vector<AnimeSeries>& animeSeries() const { return m_animeSeries; }

    const std::string& boutiqueTitle() const { return m_boutiqueTitle; }
    const std::string& rankingTitle() const { return m_rankingTitle; }
    const std::string& newTitle() const { return m_newTitle; }
    // How many comics each home-page section shows.
    static constexpr std::size_t kHomeSectionSize = 6;

    const Comic* comic(int id) const;
    const Headline* headline(int id) const;
    const GameVideo* gameVideo(int id) const;
    const AnimeSeries* series(int id) const;

    std::vector<const Comic*> boutique() const;
    // Types 1 to 4; any other type has no comics.
    std::vector<const Comic*> ranking(int type) const;
    std::vector<const Comic*> newest() const;
    std::vector<const Comic*> inCategory(int classId) const;
    // Comics whose name or author contains the key; an empty key finds nothing.
    std::vector<const Comic*> search(const std::string& key) const;
    std::vector<const Wallpaper*> wallpapersOfClass(int classId) const;
    // Type 1 is the most watched first, type 2 the newest first; any other type has no videos.
    std::vector<const GameVideo*> gameRanking(int type) const;
    // Videos of the same game, the video itself left out.
    std::vector<const GameVideo*> relatedVideos(int id) const;

    // Paths of the served images, relative to the server's address.
    static std::string coverPath(int comicId);
    static std::string bannerPath(int index);
    static std::string categoryIconPath(int classId);
    static std::string pagePath(int comicId, int chapterNumber, int page);
    static std::string wallpaperPath(int id);
    static std::string wallpaperSmallPath(int id);
    static std::string wallpaperLargePath(int id);
    static std::string headlineCoverPath(int id);
    static std::string headlinePicturePath(int id);
    static std::string articlePicturePath(int id);
    static std::string gameThumbPath(int id);
    static std::string gameLargePath(int id);
    static std::string seriesCoverPath(int id);
    static std::string episodeThumbPath(int seriesId, int episode);
    static std::string gameVideoPath(int id);
    static std::string episodeVideoPath(int seriesId, int episode);
    static std::string articlePath(int newsId);

    // The image a path under "/img/" names (without "/img/" and ".jpg"), if it exists.
    std::optional<ImageSpec> imageSpec(const std::string& key) const;

private:
    friend class CatalogueGenerator;

    unsigned m_seed = 0;
    std::vector<Comic> m_comics; // ids 1..n in order
    std::vector<Category> m_categories;
    std::vector<Banner> m_banners;
    std::vector<Headline> m_headlines;     // newest first; ids descending
    std::vector<Wallpaper> m_wallpapers;   // ids 1..n in order
    std::vector<GameVideo> m_gameVideos;   // ids 1..n in order
    std::vector<AnimeSeries> m_animeSeries; // ids 1..n in order
    std::vector<int> m_boutiqueOrder;
    std::array<std::vector<int>, kRankingTypes> m_rankingOrders;
    std::vector<int> m_newestOrder;
    std::string m_boutiqueTitle;
    std::string m_rankingTitle;
    std::string m_newTitle;

    std::vector<const Comic*> comicsInOrder(const std::vector<int>& ids) const;
    std::optional<ImageSpec> comicImageSpec(const std::string& kind, const std::vector<int>& numbers) const;
    std::optional<ImageSpec> newsImageSpec(const std::string& kind, const std::vector<int>& numbers, bool large) const;
    std::optional<ImageSpec> videoImageSpec(const std::string& kind, const std::vector<int>& numbers, bool large) const;
};

} // namespace contentserver
