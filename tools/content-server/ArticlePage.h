#pragma once

#include "tools/content-server/Catalogue.h"

#include <string>

namespace contentserver {

// The HTML of a headline's article, made like a news site's page: the headline, a byline, the
// lead picture, the paragraphs with a quote and a list of key points between them, a second
// picture, the source address and a link on to the next (older) article.
class ArticlePage {
public:
    // `imageBaseURL` is the content server's address; `next` may be null.
    static std::string html(const Headline& headline, const std::string& imageBaseURL, const Headline* next);

    static std::string escape(const std::string& text);
};

} // namespace contentserver
