/*
 * Keeps one table of preset texts, built on the first call, and hands out references into it that
 * stay valid for the rest of the program.
 */
#include "ui/pickers/MathPresetTexts.h"

#include <array>

namespace halcyonite::ui {

const MathPresetTexts& mathPresetTexts(MathFunctionPreset preset)
{
    // Rows are found by position alone, so their order must follow the order of the enumeration's
    // cases. A surplus row does not compile, but a missing one does and leaves empty texts at the
    // end. The raw string literals keep the LaTeX backslashes as written.
    static const std::array<MathPresetTexts, caseCount<MathFunctionPreset>()> texts{{
        {QStringLiteral("Sin/Cos Waves"), QStringLiteral(R"(y = a\sin(bx + \phi) + c\cos(dx - \phi))"),
         QStringLiteral("y = a sin(bx + φ) + c cos(dx - φ)")},
        {QStringLiteral("Hypotrochoid"),
         QStringLiteral(
             R"(x=(R-r)\cos t + d\cos\left(\frac{R-r}{r}t\right),\; y=(R-r)\sin t - d\sin\left(\frac{R-r}{r}t\right))"),
         QStringLiteral("x = (R-r)cos(t) + d cos(((R-r)/r)t)\ny = (R-r)sin(t) - d sin(((R-r)/r)t)")},
        {QStringLiteral("Supernova"), QStringLiteral(R"(r=\sqrt{\theta}\cdot\sin(10\theta))"),
         QStringLiteral("r = √θ · sin(10θ)")},
        {QStringLiteral("Rose Curve"), QStringLiteral(R"(r=\sin\left(2a\theta\right))"),
         QStringLiteral("r = sin(2aθ)")},
        {QStringLiteral("Lissajous"), QStringLiteral(R"(x=\sin(at+\delta),\; y=\sin(bt))"),
         QStringLiteral("x = sin(at + δ),  y = sin(bt)")},
        {QStringLiteral("Custom"), QStringLiteral(R"(x = f(t),\; y = g(t))"), QStringLiteral("x = f(t), y = g(t)")},
    }};
    return texts[caseIndex(preset)];
}

} // namespace halcyonite::ui
