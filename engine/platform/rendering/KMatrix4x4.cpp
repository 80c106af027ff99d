#include "engine/platform/rendering/KMatrix4x4.h"

#include <cmath>
#include <cstring>

namespace {

// The 3 x 3 minor of `m` without row `skipRow` and column `skipColumn`.
float minor3(const float *m, int skipRow, int skipColumn) {
    float a[3][3];
    int row = 0;
    for (int r = 0; r < 4; ++r) {
        if (r == skipRow) continue;
        int column = 0;
        for (int c = 0; c < 4; ++c) {
            if (c == skipColumn) continue;
            a[row][column++] = m[4 * c + r];
        }
        ++row;
    }
    double value = double(a[0][0]) * (double(a[1][1]) * a[2][2] - double(a[1][2]) * a[2][1]) -
                   double(a[0][1]) * (double(a[1][0]) * a[2][2] - double(a[1][2]) * a[2][0]) +
                   double(a[0][2]) * (double(a[1][0]) * a[2][1] - double(a[1][1]) * a[2][0]);
    return float(value);
}

} // namespace

void KMatrix4x4::setIdentity(KMatrix4x4 *matrix) {
    *matrix = KMatrix4x4();
}

void KMatrix4x4::makeTranslation(KMatrix4x4 *result, float x, float y, float z) {
    *result = KMatrix4x4();
    result->m[12] = x;
    result->m[13] = y;
    result->m[14] = z;
}

void KMatrix4x4::makeScale(KMatrix4x4 *result, float sx, float sy, float sz) {
    std::memset(result->m, 0, sizeof result->m);
    result->m[0] = sx;
    result->m[5] = sy;
    result->m[10] = sz;
    result->m[15] = 1.0f;
}

void KMatrix4x4::makeRotationZ(KMatrix4x4 *result, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    std::memset(result->m, 0, sizeof result->m);
    result->m[0] = c;
    result->m[1] = s;
    result->m[4] = -s;
    result->m[5] = c;
    result->m[10] = 1.0f;
    result->m[15] = 1.0f;
}

void KMatrix4x4::makeOrthographic(KMatrix4x4 *result, float width, float height, float zNear, float zFar) {
    std::memset(result->m, 0, sizeof result->m);
    result->m[0] = 2.0f / width;
    result->m[5] = 2.0f / height;
    result->m[10] = 1.0f / (zFar - zNear);
    result->m[14] = -zNear / (zFar - zNear);
    result->m[15] = 1.0f;
}

void KMatrix4x4::multiply(KMatrix4x4 *result, const KMatrix4x4 *a, const KMatrix4x4 *b) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a->m[4 * k + r] * b->m[4 * c + k];
            result->m[4 * c + r] = sum;
        }
    }
}

void KMatrix4x4::concatenate(KMatrix4x4 *result, const KMatrix4x4 *first, const KMatrix4x4 *second) {
    // result[4i + j] = sum over k of first[4i + k] * second[4k + j]. Each way
    // of filling reads the inputs it overwrites before writing them.
    KMatrix4x4 copy;
    if (result == first && result == second) {
        copy = *second;
        second = &copy;
    }
    if (result == second && result != first) {
        for (int j = 0; j < 4; ++j) {
            const float s[4] = {second->m[j], second->m[4 + j], second->m[8 + j], second->m[12 + j]};
            for (int i = 0; i < 4; ++i) {
                result->m[4 * i + j] = first->m[4 * i] * s[0] + first->m[4 * i + 1] * s[1] +
                                       first->m[4 * i + 2] * s[2] + first->m[4 * i + 3] * s[3];
            }
        }
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const float f[4] = {first->m[4 * i], first->m[4 * i + 1], first->m[4 * i + 2], first->m[4 * i + 3]};
        for (int j = 0; j < 4; ++j) {
            result->m[4 * i + j] = f[0] * second->m[j] + f[1] * second->m[4 + j] + f[2] * second->m[8 + j] +
                                   f[3] * second->m[12 + j];
        }
    }
}

void KMatrix4x4::translate(KMatrix4x4 *result, const KMatrix4x4 *m, float x, float y) {
    std::memcpy(result->m, m->m, 12 * sizeof(float));
    for (int r = 0; r < 4; ++r)
        result->m[12 + r] = m->m[r] * x + m->m[4 + r] * y + m->m[12 + r];
}

void KMatrix4x4::scale(KMatrix4x4 *result, const KMatrix4x4 *m, float sx, float sy) {
    for (int r = 0; r < 4; ++r) {
        result->m[r] = m->m[r] * sx;
        result->m[4 + r] = m->m[4 + r] * sy;
    }
    std::memcpy(result->m + 8, m->m + 8, 8 * sizeof(float));
}

void KMatrix4x4::rotateZ(KMatrix4x4 *result, const KMatrix4x4 *m, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    for (int r = 0; r < 4; ++r) {
        result->m[r] = m->m[r] * c + m->m[4 + r] * s;
        result->m[4 + r] = -m->m[r] * s + m->m[4 + r] * c;
    }
    std::memcpy(result->m + 8, m->m + 8, 8 * sizeof(float));
}

void KMatrix4x4::skew(KMatrix4x4 *result, const KMatrix4x4 *m, float kx, float ky) {
    for (int r = 0; r < 4; ++r) {
        result->m[r] = m->m[r] + ky * m->m[4 + r];
        result->m[4 + r] = kx * m->m[r] + m->m[4 + r];
    }
    std::memcpy(result->m + 8, m->m + 8, 8 * sizeof(float));
}

float KMatrix4x4::determinant(const KMatrix4x4 *matrix) {
    const float *m = matrix->m;
    return m[0] * minor3(m, 0, 0) - m[4] * minor3(m, 0, 1) + m[8] * minor3(m, 0, 2) - m[12] * minor3(m, 0, 3);
}

KMatrix4x4 *KMatrix4x4::inverse(const KMatrix4x4 *matrix, KMatrix4x4 *result) {
    setIdentity(result);
    float det = determinant(matrix);
    if (det == 0.0f || std::isnan(det)) return result;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sign = (r + c) % 2 == 0 ? 1.0f : -1.0f;
            result->m[4 * c + r] = sign * minor3(matrix->m, c, r) / det;
        }
    }
    return result;
}

KVector2 *KMatrix4x4::transformPoint2D(const KMatrix4x4 *matrix, const KVector2 *point, KVector2 *result) {
    const float *m = matrix->m;
    float x = point->x, y = point->y;
    float xOut = m[0] * x + m[4] * y + m[12];
    float yOut = m[1] * x + m[5] * y + m[13];
    float w = m[3] * x + m[7] * y + m[15];
    if (w != 0.0f && !std::isnan(w)) {
        float q = 1.0f / w;
        xOut *= q;
        yOut *= q;
    }
    result->x = xOut;
    result->y = yOut;
    return result;
}

KVector3 *KMatrix4x4::transformPoint3D(const KMatrix4x4 *matrix, const KVector3 *point, KVector3 *result) {
    const float *m = matrix->m;
    float x = point->x, y = point->y, z = point->z;
    float xOut = m[0] * x + m[4] * y + m[8] * z + m[12];
    float yOut = m[1] * x + m[5] * y + m[9] * z + m[13];
    float zOut = m[2] * x + m[6] * y + m[10] * z + m[14];
    float w = m[3] * x + m[7] * y + m[11] * z + m[15];
    if (w != 0.0f && !std::isnan(w)) {
        float q = 1.0f / w;
        xOut *= q;
        yOut *= q;
        zOut *= q;
    }
    result->x = xOut;
    result->y = yOut;
    result->z = zOut;
    return result;
}
