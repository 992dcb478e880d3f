// Build helper: writes the program icon as a PNG file for the desktop's icon theme, which
// does not reliably read XPM.
#include <QImage>
#include <QString>

#include "vexaron.xpm"

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    return QImage(vexaron_xpm).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
