/*
 * Joins a child's features into a parent and a root and compares the formatted strings.
 */
#include "req_manager/diagnostics/features.h"

#include <gtest/gtest.h>

namespace {

TEST(Features, TheRootCollectsTheTreeAndAParentLearnsItsChildrensProcessors)
{
    Features root;
    root.setProcessorCode(6);
    root.setProcessorCode(1);
    root.set(Feature::RootRequest);

    Features parent;
    Features child;
    child.setProcessorCode(2);
    for (const Feature feature : {Feature::XsltProcessor, Feature::OmbrizerProcessor, Feature::SecondGenerationEsi,
                                  Feature::HasChildren, Feature::ForEach, Feature::TtlWithoutUnit})
        child.set(feature);
    // One call updates two objects: the root gathers the child's flags with its own, while the
    // parent receives only some of them.
    child.joinChildFeatures(root, &parent);

    EXPECT_EQ(parent.format("0.1"), "-;10000020;0;0;0.1");
    // The part after the bar appears once format gets more than the name.
    EXPECT_EQ(root.format("0", 35), "-;2001;0;0;0|10a02021;100;10000;35-35");
    EXPECT_EQ(Features().format("r", 0, 7, "x", Features::ServiceType::J), "j;0;0;0;r|0;0;0;0-0;7;x");
}

} // namespace
