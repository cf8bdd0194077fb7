#pragma once
// The game's own data, loaded once for a test suite that plays the real scenes:
// `WithRealCatalog<>` for a plain suite, `WithRealCatalog<::testing::TestWithParam<P>>` for
// a parameterised one.

#include <gtest/gtest.h>

#include "engine/data/scene_loader.hpp"
#include "engine/runtime/registry.hpp"
#include "game/register_components.hpp"
#include "support/test_paths.hpp"

namespace wr::testing {

template <typename Base = ::testing::Test>
class WithRealCatalog : public Base {
protected:
    static void SetUpTestSuite() {
        registry_ = new ComponentRegistry;
        catalog_ = new Catalog;
        registerGameComponents(*registry_);
        const LoadReport r = loadCatalog(kSourceDataDir, *registry_, *catalog_);
        ASSERT_TRUE(r.ok) << r.error;
    }
    static void TearDownTestSuite() {
        delete catalog_;
        delete registry_;
        catalog_ = nullptr;
        registry_ = nullptr;
    }

    static inline ComponentRegistry* registry_ = nullptr;
    static inline Catalog* catalog_ = nullptr;
};

}  // namespace wr::testing
