// Build-time tool: turns a source drawing (SVG) into the picture file a screen
// or a report loads at run time (BMP, JPEG or PNG, chosen by the extension).
//
//   tavo-dessins SOURCE.svg DESTINATION [LARGEUR HAUTEUR]

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: tavo-dessins SOURCE.svg DESTINATION [LARGEUR HAUTEUR]\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString destination = QString::fromLocal8Bit(argv[2]);
    QSvgRenderer rendu(source);
    if (!rendu.isValid()) {
        std::fprintf(stderr, "dessin illisible : %s\n", argv[1]);
        return 1;
    }
    QSize taille = rendu.defaultSize();
    if (argc == 5)
        taille = QSize(QString::fromLocal8Bit(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]).toInt());
    const QString ext = QFileInfo(destination).suffix().toLower();
    const bool opaque = ext == QLatin1String("bmp") || ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
    QImage image(taille, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? Qt::white : Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        rendu.render(&p);
    }
    QDir().mkpath(QFileInfo(destination).absolutePath());
    if (!image.save(destination, nullptr, ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") ? 92 : -1)) {
        std::fprintf(stderr, "image non écrite : %s\n", argv[2]);
        return 1;
    }
    return 0;
}
