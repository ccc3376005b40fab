#pragma once

namespace Pelmora {

/// Registers the package's component types (PelmoraAdsMediation, IconAd, NativeAd, Test) with
/// the engine. Idempotent.
void register_types();

}  // namespace Pelmora
