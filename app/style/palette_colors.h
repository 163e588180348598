#pragma once

#include <QColor>

namespace velmoria {

// The ground of the palette: the accent and the error red, the theme's scheme, what lies behind
// everything, the shared controls (buttons, plates, notices, the dropdown) and the texts. The
// areas' colours (dialogs, menu screens, game screens) build on it; UiColors hands them all to
// QML. Colours are ARGB; those with a fractional alpha keep the exact value of the fraction.
struct PaletteColors {
    // The accent of progress bars and primary buttons.
    static QColor blue() { return QColor::fromRgba(0xFF2196F3); }
    // The red of the design canvas's notices.
    static QColor errorRed() { return QColor::fromRgba(0xFFF44336); }

    static QColor primaryLight() { return QColor::fromRgba(0x4D2196F3); }
    static QColor primaryMedium() { return QColor::fromRgba(0x332196F3); }
    static QColor backgroundDark() { return QColor::fromRgba(0x80000000); }
    static QColor backgroundLight() { return QColor::fromRgba(0x0DFFFFFF); }
    static QColor progressBarBackground() { return backgroundLight(); }
    // A glyph button's glyph unless it asks for another colour.
    static QColor iconButtonForeground() { return Qt::white; }

    // The dark scheme of the seed pink by Material 3's tonal-palette rules (tonal spot), computed
    // once and kept here; the surface is black and has no tint. The platform's light or dark
    // setting is not followed.
    static QColor seedColor() { return QColor::fromRgba(0xFFE91E63); }
    static QColor primary() { return QColor::fromRgba(0xFFFFB2BE); }
    static QColor onPrimary() { return QColor::fromRgba(0xFF561D2A); }
    static QColor primaryContainer() { return QColor::fromRgba(0xFF71333F); }
    static QColor onPrimaryContainer() { return QColor::fromRgba(0xFFFFD9DE); }
    static QColor secondary() { return QColor::fromRgba(0xFFE5BDC2); }
    static QColor onSecondary() { return QColor::fromRgba(0xFF43292D); }
    static QColor secondaryContainer() { return QColor::fromRgba(0xFF5C3F43); }
    static QColor onSecondaryContainer() { return QColor::fromRgba(0xFFFFD9DE); }
    static QColor error() { return QColor::fromRgba(0xFFFFB4AB); }
    static QColor onError() { return QColor::fromRgba(0xFF690005); }
    static QColor surface() { return Qt::black; }
    static QColor onSurface() { return QColor::fromRgba(0xFFF0DEE0); }
    static QColor surfaceVariant() { return QColor::fromRgba(0xFF524345); }
    static QColor onSurfaceVariant() { return QColor::fromRgba(0xFFD6C2C3); }
    static QColor outline() { return QColor::fromRgba(0xFF9F8C8E); }
    static QColor outlineVariant() { return QColor::fromRgba(0xFF524345); }

    // Behind everything: the window itself (also the native window's background before the first
    // frame), the screens and the layer each page stands on.
    static QColor windowBackground() { return Qt::black; }
    static QColor screenBackground() { return Qt::black; }
    static QColor canvasBackground() { return Qt::black; }
    static QColor dialogBackground() { return Qt::black; }
    static QColor pageBackdrop() { return Qt::black; }
    // Nothing washes over a hovered control.
    static QColor hoverColor() { return Qt::transparent; }
    // The ripple and the pressed fill of tappable areas, and the pressed and hover overlay of
    // every kind of button (raised, text, outlined, icon): the seed pink at alpha 0.1.
    static QColor splashColor() { return QColor::fromRgba(0x1AE91E63); }
    static QColor highlightColor() { return splashColor(); }
    static QColor buttonOverlayColor() { return splashColor(); }

    // The icon above the start-up error.
    static QColor startUpErrorIcon() { return QColor::fromRgba(0xFFEF5350); }
    // The maker's name shown when the splash has no logo image.
    static QColor makerPlaceholderText() { return Qt::black; }
    // The maker's splash fades in from and out to this dark, through this light.
    static QColor makerSplashDark() { return Qt::black; }
    static QColor makerSplashLight() { return Qt::white; }
    // The "LOGO" box of the title when its image cannot be shown.
    static QColor titleLogoPlaceholderBackground() { return QColor::fromRgbF(0, 0, 0, 0.5); }
    static QColor titleLogoPlaceholderText() { return Qt::white; }
    static QColor progressSpinner() { return Qt::white; }
    // A disabled button: an opaque grey face with a light grey label, plainly not the blue of
    // one that acts, yet readable (4.7:1) on whatever picture lies behind it. A disabled glyph
    // button's glyph is the same kind of grey.
    static QColor disabledButtonBackground() { return QColor::fromRgba(0xFF616161); }
    static QColor disabledButtonForeground() { return QColor::fromRgba(0xFFE0E0E0); }
    static QColor disabledIconForeground() { return QColor::fromRgba(0xFF9E9E9E); }
    // The dark plate under text and glyphs that stand straight on a background picture. Any
    // picture may lie behind, a pale pastel one too, so the plate alone carries the contrast.
    static QColor textPlate() { return QColor::fromRgbF(0, 0, 0, 0.7); }
    // The notice bar behind a plain notice, behind a red one, and its text.
    static QColor noticeBackground() { return QColor::fromRgba(0xFF323232); }
    static QColor noticeErrorBackground() { return errorRed(); }
    static QColor noticeText() { return Qt::white; }

    // The dark drop-down chooser: its button, the text and arrow when no text style is given, and
    // its open list.
    static QColor dropdownBackground() { return textPlate(); }
    static QColor dropdownBorder() { return QColor::fromRgba(0x8AFFFFFF); }
    static QColor dropdownText() { return Qt::white; }
    static QColor dropdownArrow() { return Qt::white; }
    static QColor dropdownListBackground() { return QColor::fromRgba(0xFF2D2D2D); }

    // The raised primary button: a blue dark enough for its white text (4.6:1; the accent blue
    // gives 3.1:1), a black shadow at alpha 0.3 and, when pressed or hovered, black at alpha 0.1
    // over it.
    static QColor primaryButtonBackground() { return QColor::fromRgba(0xFF1976D2); }
    static QColor primaryButtonForeground() { return Qt::white; }
    static QColor primaryButtonShadow() { return QColor::fromRgba(0x4D000000); }
    static QColor primaryButtonOverlay() { return QColor::fromRgba(0x1A000000); }

    // Text: bright white and dimmed white, the title screen's headline and progress label over a
    // black shadow at alpha 0.54, its version over plain black.
    static QColor brightText() { return Qt::white; }
    static QColor dimmedText() { return QColor::fromRgba(0xB3FFFFFF); }
    static QColor headlineShadow() { return QColor::fromRgba(0x8A000000); }
    static QColor versionTextShadow() { return Qt::black; }
    // Black at alpha 0.87: the shadow under every shared text style.
    static QColor textShadow() { return QColor::fromRgba(0xDD000000); }
    // The shadow under a raised card.
    static QColor cardShadow() { return QColor::fromRgba(0x4D000000); }

protected:
    // The colour at a fractional alpha, kept exact, as a QML colour of that alpha would be.
    static QColor withAlphaF(QColor color, double alpha)
    {
        color.setAlphaF(float(alpha));
        return color;
    }
    // The colour at an opacity, rounded to the nearest 8-bit alpha step.
    static QColor withOpacity(QColor color, double opacity)
    {
        color.setAlpha(qRound(opacity * 255));
        return color;
    }
};

} // namespace velmoria
