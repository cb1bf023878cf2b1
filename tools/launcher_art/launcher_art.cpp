// Writes the launcher's placeholder art into one folder:
//   Splash_ENG.png ... Splash_NED.png  525 x 550, transparent outside the card
//   SplashButtons.png                  222 x 51, a rounded plate
//   icon_small.ico                     32 x 32, one 32-bit image
// Usage: launcher_art <output folder>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cstdio>

namespace {

// Picture sizes in pixels. The card, button and disc are inset from these, but the splash scenery
// and text use fixed coordinates that do not follow a change here.
constexpr int kSplashWidth = 525;
constexpr int kSplashHeight = 550;
constexpr int kButtonWidth = 222;
constexpr int kButtonHeight = 51;
constexpr int kIconSize = 32;

struct SplashText {
  const char* file;
  const char* title;
  const char* tagline;
};

// The same product titles as the translation tables.
constexpr SplashText kSplashes[] = {
    {"Splash_ENG.png", "Velora's Adventure", "English"},
    {"Splash_FRA.png", "L'aventure de Velora", "Fran\xc3\xa7" "ais"},
    {"Splash_GER.png", "Veloras Abenteuer", "Deutsch"},
    {"Splash_ITA.png", "L'avventura di Velora", "Italiano"},
    {"Splash_SPA.png", "La aventura de Velora", "Espa\xc3\xb1ol"},
    {"Splash_NED.png", "Velora's avontuur", "Nederlands"},
};

bool Save(const QImage& image, const QString& path) {
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "launcher_art: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// Paints back to front: card, outline, scenery clipped to the card, then text, so later layers
// cover earlier ones. Pixels outside the card and its outline keep the zero alpha of the first
// fill.
QImage DrawSplash(const SplashText& text) {
  QImage image(kSplashWidth, kSplashHeight, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it must be cleared before painting.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);

  // A rounded card with a bite out of its top right corner, so the window's
  // shape visibly follows the alpha channel.
  QPainterPath card;
  // Inset by 8 so the 6-wide outline, which reaches 3 pixels beyond the path, is not cut by the
  // image edge.
  card.addRoundedRect(QRectF(8, 8, kSplashWidth - 16, kSplashHeight - 16), 36, 36);
  QPainterPath bite;
  // Centred at (485, 40) with radius 70, the circle reaches past the card's top and right edges,
  // so subtracting it leaves an open notch instead of a hole.
  bite.addEllipse(QPointF(kSplashWidth - 40, 40), 70, 70);
  card = card.subtracted(bite);

  QLinearGradient sky(0, 0, 0, kSplashHeight);
  sky.setColorAt(0.0, QColor(255, 214, 236));
  sky.setColorAt(0.6, QColor(250, 170, 210));
  sky.setColorAt(1.0, QColor(150, 210, 120));
  painter.fillPath(card, sky);
  painter.setPen(QPen(QColor(201, 76, 144), 6));
  painter.drawPath(card);

  // Hills, a castle and a sun: enough to tell the picture apart from a blank.
  painter.setClipPath(card);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(110, 180, 90));
  // The hills' centres lie below the 550-pixel picture, so just their upper parts show: this one
  // peaks at 620 - 190 = 430, the next at 460.
  painter.drawEllipse(QPointF(120, 620), 300, 190);
  painter.setBrush(QColor(90, 160, 75));
  painter.drawEllipse(QPointF(430, 640), 280, 180);
  painter.setBrush(QColor(255, 236, 120));
  painter.drawEllipse(QPointF(90, 110), 45, 45);
  painter.setBrush(QColor(235, 225, 240));
  painter.drawRect(200, 300, 110, 140);
  painter.drawRect(185, 260, 35, 80);
  painter.drawRect(290, 260, 35, 80);
  painter.setBrush(QColor(122, 46, 88));
  painter.drawRect(240, 380, 30, 60);
  painter.setClipping(false);

  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(30);
  painter.setFont(font);
  painter.setPen(QColor(122, 46, 88));
  painter.drawText(QRect(20, 150, 400, 80), Qt::AlignCenter | Qt::TextWordWrap,
                   QString::fromUtf8(text.title));
  font.setPixelSize(18);
  font.setBold(false);
  painter.setFont(font);
  painter.drawText(QRect(20, 470, 400, 40), Qt::AlignCenter, QString::fromUtf8(text.tagline));
  return image;
}

QImage DrawButton() {
  QImage image(kButtonWidth, kButtonHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient plate(0, 0, 0, kButtonHeight);
  plate.setColorAt(0.0, QColor(255, 250, 253));
  plate.setColorAt(1.0, QColor(246, 206, 228));
  painter.setBrush(plate);
  painter.setPen(QPen(QColor(201, 76, 144), 3));
  // The inset of 2 leaves room for the 3-wide pen, which reaches 1.5 pixels outside the plate.
  painter.drawRoundedRect(QRectF(2, 2, kButtonWidth - 4, kButtonHeight - 4), 20, 20);
  return image;
}

QImage DrawIcon() {
  QImage image(kIconSize, kIconSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(201, 76, 144));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(1, 1, kIconSize - 2, kIconSize - 2));
  painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QPolygonF({QPointF(9, 9), QPointF(16, 24), QPointF(23, 9)}));
  return image;
}

// Writes the low byte first whatever the machine's own byte order: 0x0102 becomes 02 01.
void Append16(QByteArray& out, quint16 value) {
  const quint16 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void Append32(QByteArray& out, quint32 value) {
  const quint32 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// One classic 32-bit DIB entry (bottom-up BGRA plus an all-clear AND mask), the
// form every icon reader understands.
QByteArray EncodeIcon(const QImage& source) {
  // The pixel loop below reads QRgb values with plain, not premultiplied, alpha, so other formats
  // are converted first.
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  // The width serves as the height too, so the source must be square.
  const int size = image.width();
  // Mask rows hold one bit per pixel, padded to a multiple of 4 bytes: 32 pixels take 4 bytes, 33
  // would take 8.
  const int maskStride = ((size + 31) / 32) * 4;
  const quint32 pixelBytes = size * size * 4;
  const quint32 maskBytes = maskStride * size;
  // The 6-byte file header and one 16-byte directory entry; their sum, 22, is also the offset of
  // the image data.
  constexpr quint32 kHeaderBytes = 6 + 16;
  constexpr quint32 kInfoBytes = 40;

  QByteArray out;
  Append16(out, 0);  // reserved
  Append16(out, 1);  // icon
  Append16(out, 1);  // one image
  // Width and height are single bytes, so 255 is the largest size stored as itself; the format
  // reads 0 as 256.
  out.append(char(size));
  out.append(char(size));
  out.append(char(0));  // no palette
  out.append(char(0));
  Append16(out, 1);   // planes
  Append16(out, 32);  // bits per pixel
  // For 32 pixels this is 40 + 4096 + 128 = 4264 bytes.
  Append32(out, kInfoBytes + pixelBytes + maskBytes);
  Append32(out, kHeaderBytes);

  Append32(out, kInfoBytes);
  Append32(out, size);
  Append32(out, size * 2);  // colour plus mask
  Append16(out, 1);
  Append16(out, 32);
  Append32(out, 0);  // uncompressed
  Append32(out, pixelBytes + maskBytes);
  Append32(out, 0);
  Append32(out, 0);
  Append32(out, 0);
  Append32(out, 0);
  // Starts at the last row because a positive height in the header means rows run from the bottom
  // up.
  for (int y = size - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < size; ++x) {
      out.append(char(qBlue(row[x])));
      out.append(char(qGreen(row[x])));
      out.append(char(qRed(row[x])));
      out.append(char(qAlpha(row[x])));
    }
  }
  // Zero mask bits leave the transparency to the alpha bytes.
  out.append(QByteArray(maskBytes, 0));
  return out;
}

bool SaveIcon(const QImage& image, const QString& path) {
  QFile file(path);
  const QByteArray bytes = EncodeIcon(image);
  // A short write counts as a failure too.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "launcher_art: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: launcher_art <output folder>\n");
    return 2;
  }
  // Text needs a font database, and the build has no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Must exist before text is drawn and come after the platform variable is set, which it reads
  // while starting.
  QGuiApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.mkpath(".")) {
    std::fprintf(stderr, "launcher_art: cannot create %s\n", argv[1]);
    return 1;
  }
  bool ok = true;
  for (const SplashText& splash : kSplashes) {
    // The save stands left of && so it runs even after an earlier failure; ok then stays false.
    ok = Save(DrawSplash(splash), out.filePath(splash.file)) && ok;
  }
  ok = Save(DrawButton(), out.filePath("SplashButtons.png")) && ok;
  ok = SaveIcon(DrawIcon(), out.filePath("icon_small.ico")) && ok;
  return ok ? 0 : 1;
}
