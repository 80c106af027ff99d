// KMatrix4x4: the engine's 4 x 4 matrix of floats and the operations that
// build, combine, invert and apply it.
//  - Column-major: row r, column c sits at 4c + r; the translation is at 12,
//    13, 14. Direct3D 9 reads the same sixteen values row-major on row
//    vectors, which is the same transform, so matrices go to the device as
//    they are.
//  - Points are column vectors on the right; angles are radians.
//  - "Applying" a transform X to m gives m x X: a point undergoes X first.
// Every operation writes into storage the caller gives and keeps no state.
// Only concatenate may write into one of its inputs; the others need a
// distinct result.
#pragma once

struct KVector2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct KVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct KMatrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static void setIdentity(KMatrix4x4 *matrix);
    static void makeTranslation(KMatrix4x4 *result, float x, float y, float z);
    static void makeScale(KMatrix4x4 *result, float sx, float sy, float sz);
    static void makeRotationZ(KMatrix4x4 *result, float angle);
    // Maps x in [-width/2, width/2] and y in [-height/2, height/2] to [-1, 1]
    // and z in [zNear, zFar] to [0, 1]; y is not flipped.
    static void makeOrthographic(KMatrix4x4 *result, float width, float height, float zNear, float zFar);

    // result = a x b: a point undergoes b, then a.
    static void multiply(KMatrix4x4 *result, const KMatrix4x4 *a, const KMatrix4x4 *b);
    // result = second x first: a point undergoes first, then second. Right
    // also when result is first, second or both.
    static void concatenate(KMatrix4x4 *result, const KMatrix4x4 *first, const KMatrix4x4 *second);

    // Apply a translation by (x, y, 0), a scaling by (sx, sy, 1), a rotation
    // about z, or the shear x' = x + kx y, y' = ky x + y to m.
    static void translate(KMatrix4x4 *result, const KMatrix4x4 *m, float x, float y);
    static void scale(KMatrix4x4 *result, const KMatrix4x4 *m, float sx, float sy);
    static void rotateZ(KMatrix4x4 *result, const KMatrix4x4 *m, float angle);
    static void skew(KMatrix4x4 *result, const KMatrix4x4 *m, float kx, float ky);

    // Expansion along the first row, each 3 x 3 minor rounded to a float.
    static float determinant(const KMatrix4x4 *matrix);
    // The inverse, or the identity when the determinant is 0 or NaN.
    static KMatrix4x4 *inverse(const KMatrix4x4 *matrix, KMatrix4x4 *result);

    // The point through the matrix (z = 0 for 2D, w = 1), divided by w'
    // unless w' is 0 or NaN.
    static KVector2 *transformPoint2D(const KMatrix4x4 *matrix, const KVector2 *point, KVector2 *result);
    static KVector3 *transformPoint3D(const KMatrix4x4 *matrix, const KVector3 *point, KVector3 *result);
};
