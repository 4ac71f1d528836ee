#pragma once

// Skins for the skinned-dialog tests: a module folder of their own, holding
// the vendor files of the build (linked), the sample skins (linked) and skins
// that each test writes with the layout writer of the skin tool.

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include "DialogFixture.h"
#include "SkinFile.h"
#include "dialogs/RotateImage.h"
#include "dialogs/SkinControls.h"
#include "dialogs/SkinLayout.h"
#include "layout/Garotate.h"
#include "layout/LayoutImage.h"

namespace vxtest {

// What a test skin holds; every picture is a plain-coloured bitmap.
struct TestSkin {
  QSize size{200, 160};
  QColor maskColour = Qt::black;  // inside the shape
  bool roundMask = false;         // white outside an ellipse
  bool mask = true;
  bool viewFinder = true;
  QStringList buttons{"takepicture", "settings", "cancel"};  // picture stems
  bool delayText = true;
};

inline QImage Plain(QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Boxes of the test skin's elements (pixels).
inline QRect TestViewBox() { return QRect(20, 20, 120, 80); }
inline QRect TestButtonBox(int index) { return QRect(8 + index * 64, 112, 56, 32); }
inline QRect TestDecorationBox() { return QRect(150, 20, 40, 80); }

inline vxskin::SkinFile MakeTestSkin(const TestSkin& s) {
  vxskin::SkinFile skin(s.size.width(), s.size.height());
  if (s.mask) {
    QImage mask = Plain(s.size, s.roundMask ? Qt::white : s.maskColour);
    if (s.roundMask) {
      QPainter p(&mask);
      p.setPen(Qt::NoPen);
      p.setBrush(s.maskColour);
      p.drawEllipse(mask.rect());
    }
    skin.picture(QStringLiteral("bgb_mask.bmp"), QRect(QPoint(0, 0), s.size), mask);
  }
  skin.picture(QStringLiteral("stripe.bmp"), TestDecorationBox(),
               Plain(TestDecorationBox().size(), QColor(40, 60, 90)));
  if (s.viewFinder) skin.record(vxskin::Record(QStringLiteral("pho")).box(TestViewBox()));
  const QStringList all{"takepicture", "settings", "cancel"};
  for (const QString& stem : s.buttons) {
    const QString base = stem.section(QLatin1Char('_'), 0, 0);
    const QRect box = TestButtonBox(int(all.indexOf(base)));
    skin.picture(stem + QStringLiteral(".bmp"), box, Plain(box.size(), QColor(0, 120, 0)));
  }
  skin.record(vxskin::Record(QStringLiteral("dtx"))
                  .box(QRect(4, 4, 180, 12))
                  .add(QStringLiteral("fst"), QStringLiteral("0"))
                  .add(QStringLiteral("dat"), QStringLiteral("Title[DB]")));
  if (s.delayText) {
    skin.record(vxskin::Record(QStringLiteral("ftx"))
                    .box(TestViewBox())
                    .add(QStringLiteral("fst"), QStringLiteral("1"))
                    .add(QStringLiteral("dat"), QStringLiteral("!!special:kd\"Delay\"!")));
    skin.record(vxskin::Record(QStringLiteral("dtx"))
                    .box(QRect(4, 146, 60, 12))
                    .add(QStringLiteral("fst"), QStringLiteral("0"))
                    .add(QStringLiteral("dat"), QStringLiteral("Delay[DB]")));
  }
  return skin;
}

// A capture dialog whose module folder is a fresh folder: the build's vendor
// files, the sample skins and the test's own skins.
class SkinFixture : public DialogFixture {
 protected:
  SkinFixture() : moduleOverride_(prepareFolder()) {}

  QString prepareFolder() {
    const QString root = folder_.path() + QStringLiteral("/");
    QDir().mkpath(skinDir());
    QDir().mkpath(root + QStringLiteral("skin"));
    QFile::link(moduleDir() + QStringLiteral("/Canon_EOS_SDK_redist"),
                root + QStringLiteral("Canon_EOS_SDK_redist"));
    for (const char* sample : {"Slate", "Pebble"}) {
      const QString name = QLatin1String(sample) + QStringLiteral(".vxb");
      QFile::link(moduleDir() + QStringLiteral("/Canon_EOS_SDK_Skin/") + name, skinDir() + name);
    }
    return root;
  }
  QString root() const { return folder_.path() + QStringLiteral("/"); }
  QString skinDir() const { return root() + QStringLiteral("Canon_EOS_SDK_Skin/"); }

  // Writes the skin as name.vxb in the skin folder (or in the given folder).
  void Write(const QString& name, const TestSkin& s, const QString& folder = QString()) {
    const QString path = (folder.isEmpty() ? skinDir() : folder) + name + QStringLiteral(".vxb");
    ASSERT_TRUE(MakeTestSkin(s).write(path)) << path.toStdString();
  }

  // The skin's built controls whose record contains the text.
  QList<QWidget*> Built(const QString& recordPart) const {
    QList<QWidget*> out;
    for (QWidget* c : form().paSkin()->ownedControls())
      if (vx::controlRecord(c).contains(recordPart)) out << c;
    return out;
  }
  vx::TgaRotateLabel* Label(const QString& recordPart) const {
    const QList<QWidget*> found = Built(recordPart);
    return found.isEmpty() ? nullptr : qobject_cast<vx::TgaRotateLabel*>(found.first());
  }

  // Bounds of every built control and of the dialog's controls on the skin.
  QList<QRect> AllBounds() const {
    QList<QRect> out;
    for (QWidget* c : form().paSkin()->ownedControls()) out << c->geometry();
    for (QWidget* c : ExtraControls()) out << c->geometry();
    out << form().paSkin()->geometry();
    return out;
  }
  QList<QWidget*> ExtraControls() const {
    return {form().Image1(), form().ImageR(), form().lumlabTakePicture(), form().lumlabSettings(),
            form().lumlabCancel()};
  }

  bool NormalWindow() const {
    return form().paSkin()->isHidden() && !form().paNoSkin()->isHidden() &&
           dialog->Skin().Current().isEmpty() && form().Image1()->parentWidget() == form().paIm() &&
           form().ImageR()->parentWidget() == form().paIm() && dialog->mask().isEmpty();
  }

  QTemporaryDir folder_;
  vx::ScopedModuleFolder moduleOverride_;
};

}  // namespace vxtest
