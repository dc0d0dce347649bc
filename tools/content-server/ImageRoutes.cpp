/*
 * Registers one GET route that maps "/img/<key>.jpg" to the image store and answers with the JPEG
 * bytes, or with not found when the store has none.
 */
#include "tools/content-server/ImageRoutes.h"

#include "tools/content-server/Answer.h"

namespace contentserver {

ImageRoutes::ImageRoutes(ImageStore& images)
    : m_images(images)
{
}

void ImageRoutes::install(RouteTable& table) const
{
    table.get(R"(/img/(.+)\.jpg)", [this](const httplib::Request& request, httplib::Response& response) {
        // The group is the key without "/img/" and ".jpg": "/img/a/b.jpg" gives "a/b".
        std::shared_ptr<const std::string> bytes = m_images.image(request.matches[1].str());
        if (!bytes)
            return Answer::notFound(response);
        Answer::jpeg(response, *bytes);
    });
}

} // namespace contentserver
