#include "engine/platform/rendering/KMatrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

KMatrix4x4 sample() {
    KMatrix4x4 m;
    const float values[16] = {2, 1, 0, 0.5f, -1, 3, 0.25f, 0, 4, 0, 1, 0, 7, -2, 5, 1};
    for (int i = 0; i < 16; ++i)
        m.m[i] = values[i];
    return m;
}

void expectNear(const KMatrix4x4 &a, const KMatrix4x4 &b, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

// The product by the definition: result[4c + r] = sum a[4k + r] b[4c + k].
KMatrix4x4 product(const KMatrix4x4 &a, const KMatrix4x4 &b) {
    KMatrix4x4 result;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(a.m[4 * k + r]) * b.m[4 * c + k];
            result.m[4 * c + r] = float(sum);
        }
    return result;
}

TEST(KMatrix4x4, BuildersPlaceTheirValuesColumnMajor) {
    KMatrix4x4 t, s, o;
    KMatrix4x4::makeTranslation(&t, 3, 4, 5);
    EXPECT_EQ(t.m[12], 3);
    EXPECT_EQ(t.m[13], 4);
    EXPECT_EQ(t.m[14], 5);
    EXPECT_EQ(t.m[15], 1);
    KMatrix4x4::makeScale(&s, 2, 3, 4);
    EXPECT_EQ(s.m[0], 2);
    EXPECT_EQ(s.m[5], 3);
    EXPECT_EQ(s.m[10], 4);
    EXPECT_EQ(s.m[12], 0);
    KMatrix4x4::makeOrthographic(&o, 1200, 900, 0, 1);
    EXPECT_FLOAT_EQ(o.m[0], 2.0f / 1200);
    EXPECT_FLOAT_EQ(o.m[5], 2.0f / 900);
    EXPECT_EQ(o.m[10], 1);
    EXPECT_EQ(o.m[14], 0);
    EXPECT_EQ(o.m[15], 1);
}

TEST(KMatrix4x4, RotationTurnsTheXAxisTowardsPositiveY) {
    KMatrix4x4 r;
    KMatrix4x4::makeRotationZ(&r, 0.5f);
    KVector2 in{1, 0}, out;
    KMatrix4x4::transformPoint2D(&r, &in, &out);
    EXPECT_FLOAT_EQ(out.x, std::cos(0.5f));
    EXPECT_FLOAT_EQ(out.y, std::sin(0.5f));
}

TEST(KMatrix4x4, ProductsFollowTheirOrderAndConcatenateSurvivesEveryAliasing) {
    KMatrix4x4 a = sample(), b;
    KMatrix4x4::makeTranslation(&b, 10, -20, 0);
    b.m[0] = 3;
    b.m[7] = 0.5f;

    KMatrix4x4 viaMultiply, viaConcatenate;
    KMatrix4x4::multiply(&viaMultiply, &a, &b);
    KMatrix4x4::concatenate(&viaConcatenate, &b, &a);
    expectNear(viaMultiply, product(a, b));
    expectNear(viaConcatenate, viaMultiply);

    struct Case {
        const char *name;
        int result; // 0 a separate matrix, 1 first, 2 second, 3 both
    };
    for (Case c : {Case{"distinct", 0}, Case{"result is first", 1}, Case{"result is second", 2},
                   Case{"result is both", 3}}) {
        SCOPED_TRACE(c.name);
        KMatrix4x4 first = a, second = c.result == 3 ? a : b, out;
        KMatrix4x4 expected = product(second, first);
        KMatrix4x4 *target = c.result == 0 ? &out : c.result == 2 ? &second : &first;
        KMatrix4x4::concatenate(target, &first, c.result == 3 ? &first : &second);
        expectNear(*target, expected, 1e-4f);
    }

    // concatenate(m, m, t) with a translation moves m's result by t.
    KMatrix4x4 m = sample(), t;
    KMatrix4x4::makeTranslation(&t, 5, 6, 0);
    KMatrix4x4 moved = m;
    KMatrix4x4::concatenate(&moved, &moved, &t);
    KVector3 p{1, 2, 3}, viaM, viaBoth, step;
    KMatrix4x4 plain = m;
    plain.m[3] = plain.m[7] = plain.m[11] = 0; // keep w' at 1 for the comparison
    plain.m[15] = 1;
    KMatrix4x4 plainMoved = plain;
    KMatrix4x4::concatenate(&plainMoved, &plainMoved, &t);
    KMatrix4x4::transformPoint3D(&plain, &p, &viaM);
    KMatrix4x4::transformPoint3D(&plainMoved, &p, &viaBoth);
    EXPECT_FLOAT_EQ(viaBoth.x, viaM.x + 5);
    EXPECT_FLOAT_EQ(viaBoth.y, viaM.y + 6);
    KMatrix4x4::transformPoint3D(&t, &viaM, &step);
    EXPECT_FLOAT_EQ(step.x, viaBoth.x);
    expectNear(moved, product(t, m));
}

TEST(KMatrix4x4, TheFourApplyOperationsKeepTheThirdColumn) {
    KMatrix4x4 m = sample(), out;
    auto keepsColumnTwo = [&](const char *name) {
        SCOPED_TRACE(name);
        for (int i = 8; i < 12; ++i)
            EXPECT_EQ(out.m[i], m.m[i]);
    };
    KMatrix4x4::translate(&out, &m, 3, 4);
    keepsColumnTwo("translate");
    KMatrix4x4 t;
    KMatrix4x4::makeTranslation(&t, 3, 4, 0);
    expectNear(out, product(m, t));
    KMatrix4x4::scale(&out, &m, 2, 3);
    keepsColumnTwo("scale");
    KMatrix4x4::rotateZ(&out, &m, 0.7f);
    keepsColumnTwo("rotateZ");
    KMatrix4x4 r;
    KMatrix4x4::makeRotationZ(&r, 0.7f);
    expectNear(out, product(m, r));
    KMatrix4x4::skew(&out, &m, 0.5f, 0.25f);
    keepsColumnTwo("skew");
}

TEST(KMatrix4x4, InverseAndTheDivideRule) {
    struct Case {
        const char *name;
        KMatrix4x4 matrix;
        bool identity; // singular: the identity comes back
    };
    KMatrix4x4 flat, tiny, nan;
    KMatrix4x4::makeScale(&flat, 0, 1, 1);
    KMatrix4x4::makeScale(&tiny, 1e-6f, 1e-6f, 1);
    nan.m[0] = std::numeric_limits<float>::quiet_NaN();
    for (const Case &c : {Case{"regular", sample(), false}, Case{"zero scale", flat, true},
                          Case{"tiny determinant", tiny, false}, Case{"NaN", nan, true}}) {
        SCOPED_TRACE(c.name);
        KMatrix4x4 inverse;
        EXPECT_EQ(KMatrix4x4::inverse(&c.matrix, &inverse), &inverse);
        if (c.identity) {
            expectNear(inverse, KMatrix4x4(), 0);
            KVector2 p{3, 4}, out;
            KMatrix4x4::transformPoint2D(&inverse, &p, &out);
            EXPECT_EQ(out.x, 3);
            EXPECT_EQ(out.y, 4);
        } else {
            KMatrix4x4 back;
            KMatrix4x4::multiply(&back, &c.matrix, &inverse);
            expectNear(back, KMatrix4x4(), 1e-4f);
        }
    }
    EXPECT_FLOAT_EQ(KMatrix4x4::determinant(&tiny), 1e-12f);

    struct Divide {
        float w;
        float x, y; // expected
    };
    for (Divide d : {Divide{0, 6, 8}, Divide{2, 3, 4}, Divide{1, 6, 8}, Divide{NAN, 6, 8}}) {
        SCOPED_TRACE(d.w);
        KMatrix4x4 m;
        m.m[0] = 2; // x' = 2x, y' = 2y, w' = d.w
        m.m[5] = 2;
        m.m[15] = d.w;
        KVector2 p{3, 4}, out;
        KMatrix4x4::transformPoint2D(&m, &p, &out);
        EXPECT_FLOAT_EQ(out.x, d.x);
        EXPECT_FLOAT_EQ(out.y, d.y);
        KVector3 p3{3, 4, 5}, out3;
        m.m[10] = 1;
        KMatrix4x4::transformPoint3D(&m, &p3, &out3);
        EXPECT_FLOAT_EQ(out3.x, d.x);
        EXPECT_FLOAT_EQ(out3.z, d.w == 2 ? 2.5f : 5.0f);
    }
}

} // namespace
