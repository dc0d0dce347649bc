#pragma once

#include "tools/content-server/Catalogue.h"
#include "tools/content-server/Random.h"

#include <optional>

namespace contentserver {

// Builds the demo catalogue from a seed. The same seed always gives the same catalogue; only
// numbers and texts are made here, the artwork is drawn later, when an image is asked for.
class CatalogueGenerator {
public:
    static constexpr int kComicCount = 96;
    static constexpr int kHeadlineCount = 240;
    static constexpr int kWallpaperCount = 150;
    static constexpr int kGameVideoCount = 80;
    static constexpr int kSeriesCount = 30;

    // With a featured comic, the first comic of the home page's first section that has at least
    // kFeaturedChapters chapters takes its name and author (and its chapters the pages asked
    // for); nothing else changes.
    static Catalogue generate(unsigned seed, const std::optional<FeaturedComic>& featured = std::nullopt);
    static constexpr std::size_t kFeaturedChapters = 3;
    static constexpr int kPageWidth = 800;
    static constexpr int kOrdinaryPageHeight = 1200;

private:
    explicit CatalogueGenerator(unsigned seed);

    void makeCategories();
    void makeComics();
    Comic makeComic(int id, const std::string& name, const std::string& author, int classId);
    std::vector<Chapter> makeChapters(int comicId);
    std::string makeIntroduction(const std::string& name);
    void makeOrders();
    void makeHeadlines();
    std::string makeHeadlineTitle();
    void makeWallpapers();
    void makeGameVideos();
    void makeAnimeSeries();
    void feature(const FeaturedComic& featured);

    Random m_random;
    Catalogue m_catalogue;
};

} // namespace contentserver
