#pragma once

#include "tools/content-server/ImageStore.h"
#include "tools/content-server/RouteTable.h"

namespace contentserver {

// Serves the catalogue's pictures under "/img/.../*.jpg" as "image/jpeg".
class ImageRoutes {
public:
    explicit ImageRoutes(ImageStore& images);

    // Must outlive the server the routes are installed on.
    void install(RouteTable& table) const;

private:
    ImageStore& m_images;
};

} // namespace contentserver
