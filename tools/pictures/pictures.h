#pragma once
// The pictures delivered in data/jpg, each a file name and its drawing.

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace vindral::pictures {

struct Picture {
    QString file; // name inside jpg/, with extension
    std::function<QImage()> draw;
};

std::vector<Picture> brandPictures();  // logo and report header
std::vector<Picture> schemePictures(); // the seven supply schemes
std::vector<Picture> devicePictures(); // model and type pictures of the catalog

} // namespace vindral::pictures
