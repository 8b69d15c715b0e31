/*
 * Turns a progress value into one picture of the sentence being corrected. The word list is walked
 * in order, each typo takes the next time span, and its share of that span decides how it looks.
 * No state is kept between calls.
 */
#include "setup/DoneHeal.h"

#include "shell/Brand.h"
#include "shell/Motion.h"

#include <algorithm>
#include <cmath>

namespace mendra::DoneHeal {

Span change(int k)
{
    // The fifth typo, k = 4, starts at 0.66 and gets 0.34 instead of 0.42.
    const double start = 0.26 + 0.1 * k;
    return {start, std::min(0.42, 1 - start)};
}

Scene scene(double p)
{
    using Form = SceneWord::Form;
    const auto& all = FixDemo::words();
    Scene scene;
    int k = 0;
    for (int n = 0; n < all.size(); ++n) {
        const FixDemo::Word& pair = all[n];
        if (!pair.fix) {
            scene.words.append({Form::plain, n, pair.word, {}, 0});
            continue;
        }
        const Span span = change(k++);
        // From k = 8 the length is negative, so such a typo would switch to fixed at the end
        // without a division.
        double f = span.length > 0 ? std::clamp((p - span.start) / span.length, 0.0, 1.0) : (p >= 1 ? 1.0 : 0.0);
        if (std::isnan(f))
            f = 0;
        const Form form = f >= 1 ? Form::fixed : f > 0 ? Form::resolving : Form::marked;
        scene.words.append({form, n, pair.word, *pair.fix, f});
    }
    scene.keyDown = p >= 0.06 && p <= 0.24;
    scene.badge = SceneBadge::at(Motion::curve((p - 0.82) / 0.18));
    return scene;
}

QString accessibilityLabel(const QString& keyLine)
{
    return keyLine + QStringLiteral(", and ") + Brand::name + QStringLiteral(" fixes it: ") + FixDemo::after();
}

} // namespace mendra::DoneHeal
