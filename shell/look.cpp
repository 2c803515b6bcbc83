// SPDX-License-Identifier: MIT

#include "shell/look.h"

#include "shell/fonts.h"

#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <vector>

namespace vaskerel {

namespace {

// Every role of every group set explicitly: a palette with a role left
// unset would take that role from the desktop's palette.
QPalette Complete(QPalette palette) {
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role == QPalette::NoRole)
                continue;
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            palette.setBrush(g, r, palette.brush(g, r));
        }
    }
    return palette;
}

// Fusion, drawing every control with one of a few shared palettes.
//
// Fusion keeps the pictures of button faces, slider grooves and the like in
// the pixmap cache under the palette's cache key, and every widget holds its
// own copy of its palette with a key of its own. Rebuilt windows therefore
// added cache entries without end. Before drawing, the option's palette is
// replaced by the shared palette of equal colours, so the entries are keyed
// by the few palettes the suite uses. The option belongs to the caller's
// paint code and the colours do not change.
class SharedPaletteStyle final : public QProxyStyle {
public:
    SharedPaletteStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
        setObjectName(QStringLiteral("VaskerelStyle"));
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        Share(option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        Share(option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        Share(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    void Share(const QStyleOption* option) const {
        if (option == nullptr)
            return;
        QPalette& palette = const_cast<QStyleOption*>(option)->palette;
        for (const QPalette& shared : m_shared) {
            if (palette.isCopyOf(shared))
                return;
            if (palette == shared) {
                palette = shared;
                return;
            }
        }
        // The suite uses a handful of palettes; a bound keeps a surprise
        // (a desktop palette change while running) from growing the list.
        if (m_shared.size() < kMostPalettes)
            m_shared.push_back(palette);
    }

    static constexpr std::size_t kMostPalettes = 64;
    mutable std::vector<QPalette> m_shared;
};

QPalette Base() {
    return Complete(SuiteStyle()->standardPalette());
}

} // namespace

QStyle* SuiteStyle() {
    static QStyle* const style = new SharedPaletteStyle;
    return style;
}

const QPalette& WindowPalette(const QColor& background) {
    // Built on first use and kept for the rest of the run (never freed, so
    // nothing of Qt's outlives the application object in a destructor).
    static auto* const palettes = new std::vector<std::pair<QRgb, QPalette*>>;
    for (const auto& [rgb, palette] : *palettes) {
        if (rgb == background.rgb())
            return *palette;
    }
    auto* palette = new QPalette(Base());
    palette->setColor(QPalette::Window, background);
    palettes->emplace_back(background.rgb(), palette);
    return *palette;
}

const QPalette& DialogPalette() {
    static const QPalette* const palette = new QPalette(Base());
    return *palette;
}

const QPalette& LabelPalette() {
    static const QPalette* const palette = [] {
        auto* p = new QPalette;
        p->setColor(QPalette::WindowText, Qt::white);
        return p;
    }();
    return *palette;
}

const QPalette& OptionPalette() {
    static const QPalette* const palette = [] {
        auto* p = new QPalette;
        p->setColor(QPalette::Window, QColor(255, 0, 0));
        p->setColor(QPalette::WindowText, Qt::white);
        return p;
    }();
    return *palette;
}

const QPalette& WhiteButtonPalette() {
    static const QPalette* const palette = [] {
        auto* p = new QPalette;
        p->setColor(QPalette::Button, Qt::white);
        return p;
    }();
    return *palette;
}

const QFont& DefaultFont() {
    static const QFont* const font = new QFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
    return *font;
}

void ApplyLook(QWidget* topLevel, const QPalette& palette) {
    topLevel->setStyle(SuiteStyle());
    topLevel->setPalette(palette);
    topLevel->setFont(DefaultFont());
    StyleControls(topLevel);
}

void StyleControls(QWidget* topLevel) {
    const QList<QWidget*> controls = topLevel->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (!control->isWindow())
            control->setStyle(SuiteStyle());
    }
}

} // namespace vaskerel
