#pragma once

namespace Pelmora::Adpater {

/// Registers the ten adapter classes with Pelmora::Base::AdapterClasses. Called by the program
/// and by tests before the service initialises; registering again replaces the creators.
void register_adapters();

}  // namespace Pelmora::Adpater
