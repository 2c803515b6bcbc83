// SPDX-License-Identifier: MIT

#include "gui/look.h"

#include "gui/fonts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace vaskerel {

namespace {

// The suite's colours for every role, as Fusion draws on a light desktop:
// for the normal (active and inactive) and the disabled state. Written out
// rather than asked of the style or the platform, which answer with the
// desktop's theme.
struct RoleColours {
    QPalette::ColorRole role;
    QRgb normal;
    QRgb disabled;
};
constexpr RoleColours kColours[] = {
    {QPalette::WindowText, 0xff000000, 0xffbebebe},
    {QPalette::Button, 0xffefefef, 0xffefefef},
    {QPalette::Light, 0xffffffff, 0xffffffff},
    {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
    {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
    {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
    {QPalette::Text, 0xff000000, 0xffbebebe},
    {QPalette::BrightText, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xffbebebe},
    {QPalette::Base, 0xffffffff, 0xffefefef},
    {QPalette::Window, 0xffefefef, 0xffefefef},
    {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
    {QPalette::Highlight, 0xff308cc6, 0xff919191},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
};
static_assert(std::size(kColours) == QPalette::NColorRoles - 1, "every role but NoRole");

// Every role of every group set, so that nothing comes from the desktop.
QPalette Base() {
    QPalette palette;
    for (const RoleColours& colours : kColours) {
        const QColor normal = QColor::fromRgba(colours.normal);
        palette.setColor(QPalette::Active, colours.role, normal);
        palette.setColor(QPalette::Inactive, colours.role, normal);
        palette.setColor(QPalette::Disabled, colours.role, QColor::fromRgba(colours.disabled));
    }
    return palette;
}

// Calls draw with a copy of the option that carries this palette, when the
// option is of one of these types (and of its version: a longer private
// option of the same type would be cut short by the copy). Any other option
// is drawn as it is.
template <typename Option, typename Draw>
bool DrawCopyAs(const QStyleOption& option, const QPalette& palette, const Draw& draw) {
    if (option.type != Option::Type || option.version != Option::Version)
        return false;
    Option copy(static_cast<const Option&>(option));
    copy.palette = palette;
    draw(&copy);
    return true;
}

template <typename Draw>
void DrawWithPalette(const QStyleOption& option, const QPalette& palette, const Draw& draw) {
    const bool copied = DrawCopyAs<QStyleOption>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionFocusRect>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionFrame>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionTabWidgetFrame>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionTabBarBase>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionHeader>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionHeaderV2>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionButton>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionTab>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionToolBar>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionProgressBar>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionMenuItem>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionDockWidget>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionViewItem>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionToolBox>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionRubberBand>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionComplex>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionSlider>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionSpinBox>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionToolButton>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionComboBox>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionTitleBar>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionGroupBox>(option, palette, draw) ||
                        DrawCopyAs<QStyleOptionSizeGrip>(option, palette, draw);
    if (!copied)
        draw(&option);
}

// Fusion, drawing every control with one of a few shared palettes.
//
// Fusion keeps the pictures of button faces, slider grooves and the like in
// the pixmap cache under the palette's cache key, and every widget holds its
// own copy of its palette with a key of its own. Rebuilt windows therefore
// added cache entries without end. Each control is therefore drawn from a
// copy of its option that carries the shared palette of equal colours, so
// the entries are keyed by the few palettes the suite uses. The caller's
// option stays as it was.
class SharedPaletteStyle final : public QProxyStyle {
public:
    SharedPaletteStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
        setObjectName(QStringLiteral("VaskerelStyle"));
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        Draw(option, [&](const QStyleOption* shared) {
            QProxyStyle::drawPrimitive(element, shared, painter, widget);
        });
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        Draw(option, [&](const QStyleOption* shared) {
            QProxyStyle::drawControl(element, shared, painter, widget);
        });
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        // The copy is of the option's own type, which derives from
        // QStyleOptionComplex as the option does.
        Draw(option, [&](const QStyleOption* shared) {
            QProxyStyle::drawComplexControl(
                control, static_cast<const QStyleOptionComplex*>(shared), painter, widget);
        });
    }

    // The message boxes' buttons as on the desktop the suite was designed
    // for: Yes before No, captions without icons, whatever the desktop does.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        switch (hint) {
        case SH_DialogButtonLayout:
            return QDialogButtonBox::WinLayout;
        case SH_DialogButtonBox_ButtonsHaveIcons:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

private:
    template <typename DrawShared>
    void Draw(const QStyleOption* option, const DrawShared& draw) const {
        const std::optional<QPalette> shared =
            option != nullptr ? Shared(option->palette) : std::nullopt;
        if (shared)
            DrawWithPalette(*option, *shared, draw);
        else
            draw(option);
    }

    // The shared palette of equal colours to draw with instead of this one;
    // nothing when this one is shared already, or is the first of its
    // colours and becomes shared itself.
    std::optional<QPalette> Shared(const QPalette& palette) const {
        for (const QPalette& shared : m_shared) {
            if (palette.isCopyOf(shared))
                return std::nullopt;
            if (palette == shared) {
                // Equal colours, but the state the control is drawn in
                // (enabled, disabled, inactive) is the option's own.
                QPalette copy = shared;
                copy.setCurrentColorGroup(palette.currentColorGroup());
                return copy;
            }
        }
        // The suite uses a handful of palettes; a bound keeps a surprise
        // (a desktop palette change while running) from growing the list.
        if (m_shared.size() < kMostPalettes)
            m_shared.push_back(palette);
        return std::nullopt;
    }

    static constexpr std::size_t kMostPalettes = 64;
    mutable std::vector<QPalette> m_shared;
};

// A palette that sets only these roles; every other role comes from the
// window's palette. Built once per caller and never freed, like the rest.
const QPalette*
PartialPalette(std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours) {
    auto* palette = new QPalette;
    for (const auto& [role, colour] : colours)
        palette->setColor(role, colour);
    return palette;
}

} // namespace

void UseSuiteStyle() {
    QApplication::setStyle(new SharedPaletteStyle); // the application owns it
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
    static const QPalette* const palette = PartialPalette({{QPalette::WindowText, Qt::white}});
    return *palette;
}

const QPalette& OptionPalette() {
    static const QPalette* const palette =
        PartialPalette({{QPalette::Window, QColor(255, 0, 0)}, {QPalette::WindowText, Qt::white}});
    return *palette;
}

const QPalette& WhiteButtonPalette() {
    static const QPalette* const palette = PartialPalette({{QPalette::Button, Qt::white}});
    return *palette;
}

const QFont& DefaultFont() {
    static const QFont* const font = new QFont(SansFont());
    return *font;
}

void ApplyLook(QWidget* topLevel, const QPalette& palette) {
    topLevel->setPalette(palette);
    topLevel->setFont(DefaultFont());
}

} // namespace vaskerel
