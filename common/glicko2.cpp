/*
 * Computes Glicko-2 rating updates. Rate moves ratings and deviations to the internal scale by
 * subtracting the unrated rating and dividing by Scale. It then sums each game's weighted
 * expectation, finds the new volatility with NewVolatility, widens and then narrows the deviation,
 * and converts the result back.
 */
#include "glicko2.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Glicko2 {

namespace {

/// The factor between the Glicko scale and Glicko-2's own.
constexpr double Scale = 173.7178;
/// When the volatility's iteration stops.
constexpr double Convergence = 0.000001;

// G(0) is 1, and it shrinks toward 0 as the opponent's deviation grows, so an uncertain opponent
// moves the rating less.
double G(double phi) {
    return 1 / std::sqrt(1 + 3 * phi * phi / (std::numbers::pi * std::numbers::pi));
}

double Expected(double mu, double muOpponent, double phiOpponent) {
    return 1 / (1 + std::exp(-G(phiOpponent) * (mu - muOpponent)));
}

/// The new volatility: the root of Glickman's f by the Illinois variant of regula falsi.
double NewVolatility(double sigma, double phi, double v, double delta, double tau) {
    const double a = std::log(sigma * sigma);
    const auto f = [&](double x) {
        const double ex = std::exp(x);
        const double denominator = phi * phi + v + ex;
        return ex * (delta * delta - phi * phi - v - ex) / (2 * denominator * denominator) -
               (x - a) / (tau * tau);
    };
    double lower = a;
    double upper = 0;
    // Brackets the root. When the squared improvement exceeds phi² + v, the upper bound is the log
    // of the difference; otherwise the bound steps down from a by tau until f is no longer
    // negative.
    if (delta * delta > phi * phi + v) {
        upper = std::log(delta * delta - phi * phi - v);
    } else {
        int k = 1;
        while (f(a - k * tau) < 0)
            ++k;
        upper = a - k * tau;
    }
    double fLower = f(lower);
    double fUpper = f(upper);
    while (std::abs(upper - lower) > Convergence) {
        // The false-position point on the line through both bounds.
        const double c = lower + (lower - upper) * fLower / (fUpper - fLower);
        const double fC = f(c);
        // When the root lies between c and upper, the old upper becomes the lower bound. Otherwise
        // the lower bound's value is halved, the Illinois step that keeps one side from stalling.
        if (fC * fUpper <= 0) {
            lower = upper;
            fLower = fUpper;
        } else {
            fLower /= 2;
        }
        upper = c;
        fUpper = fC;
    }
    // lower converges to the log of the new variance, so half of it, exponentiated, is the
    // volatility.
    return std::exp(lower / 2);
}

} // namespace

Rating Rate(const Rating &player, std::span<const Game> games, double tau, double periods) {
    // Example: 350 / 173.7178 ≈ 2.0148 is the cap that every deviation here respects.
    const double phiMax = Unrated.deviation / Scale;
    const double phi = player.deviation / Scale;
    const double sigma = player.volatility;
    // With no games only the deviation grows, by sigma² per period; negative periods count as
    // zero.
    if (games.empty()) {
        Rating aged = player;
        aged.deviation =
            std::min(phiMax, std::sqrt(phi * phi + std::max(0.0, periods) * sigma * sigma)) * Scale;
        return aged;
    }
    // Example: a rating of 1700 becomes (1700 − 1500) / 173.7178 ≈ 1.1513.
    const double mu = (player.rating - Unrated.rating) / Scale;
    double inverseV = 0;
    double improvement = 0;
    for (const Game &game : games) {
        const double muOpponent = (game.opponent.rating - Unrated.rating) / Scale;
        const double phiOpponent = game.opponent.deviation / Scale;
        const double g = G(phiOpponent);
        const double expected = Expected(mu, muOpponent, phiOpponent);
        inverseV += g * g * expected * (1 - expected);
        improvement += g * (game.score - expected);
    }
    const double v = 1 / inverseV;
    const double newSigma = NewVolatility(sigma, phi, v, v * improvement, tau);
    const double phiStar =
        std::min(phiMax, std::sqrt(phi * phi + std::max(0.0, periods) * newSigma * newSigma));
    // Combines the widened deviation with the games' information 1/v, capped again at phiMax.
    const double newPhi = std::min(phiMax, 1 / std::sqrt(1 / (phiStar * phiStar) + 1 / v));
    // The rating moves by the summed surprise, scaled by the new variance.
    const double newMu = mu + newPhi * newPhi * improvement;
    return Rating{newMu * Scale + Unrated.rating, newPhi * Scale, newSigma};
}

} // namespace Glicko2
