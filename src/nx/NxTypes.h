// Scalar, vector and pose types of the physics layer, and the constants its interfaces use.
#pragma once

#include <cmath>
#include <cstdint>

typedef float NxReal;
typedef float NxF32;
typedef double NxF64;
typedef uint8_t NxU8;
typedef uint16_t NxU16;
typedef uint32_t NxU32;
typedef int32_t NxI32;
typedef NxU16 NxCollisionGroup; // 0 to 31
typedef NxU16 NxActorGroup;
typedef NxU16 NxMaterialIndex;

constexpr NxU32 NX_PHYSICS_SDK_VERSION = 0x02080400;

struct NxVec3 {
    NxReal x = 0, y = 0, z = 0;
    NxVec3() = default;
    NxVec3(NxReal ax, NxReal ay, NxReal az) : x(ax), y(ay), z(az) {}
    NxVec3 operator+(const NxVec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    NxVec3 operator-(const NxVec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    NxVec3 operator-() const { return {-x, -y, -z}; }
    NxVec3 operator*(NxReal s) const { return {x * s, y * s, z * s}; }
    NxVec3& operator+=(const NxVec3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    bool operator==(const NxVec3& v) const { return x == v.x && y == v.y && z == v.z; }
    NxReal dot(const NxVec3& v) const { return x * v.x + y * v.y + z * v.z; }
    NxVec3 cross(const NxVec3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    NxReal magnitude() const { return std::sqrt(dot(*this)); }
    // Scales to unit length and returns the former length (0 leaves the vector alone).
    NxReal normalize() {
        NxReal length = magnitude();
        if (length > 0) { x /= length; y /= length; z /= length; }
        return length;
    }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

// Positions of character controllers, in double precision.
struct NxExtendedVec3 {
    NxF64 x = 0, y = 0, z = 0;
    NxExtendedVec3() = default;
    NxExtendedVec3(NxF64 ax, NxF64 ay, NxF64 az) : x(ax), y(ay), z(az) {}
};

// 3×3 rotation, row-major: m[row][column].
struct NxMat33 {
    NxReal m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    void id() { *this = NxMat33(); }
    NxVec3 operator*(const NxVec3& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    NxVec3 getColumn(int column) const { return {m[0][column], m[1][column], m[2][column]}; }
};

// Rigid pose: rotation M, then translation t.
struct NxMat34 {
    NxMat33 M;
    NxVec3 t;
    void id() { M.id(); t = NxVec3(); }
    NxVec3 operator*(const NxVec3& v) const { return M * v + t; }
    // Writes the pose as a column-major 4×4 matrix whose fourth row is (0, 0, 0, 1).
    void getColumnMajor44(NxF32* out) const {
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 3; ++row) out[column * 4 + row] = M.m[row][column];
            out[column * 4 + 3] = 0;
        }
        out[12] = t.x; out[13] = t.y; out[14] = t.z; out[15] = 1;
    }
    // Reads the rotation block and translation column of a column-major 4×4 matrix.
    void setColumnMajor44(const NxF32* in) {
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row) M.m[row][column] = in[column * 4 + row];
        t = NxVec3(in[12], in[13], in[14]);
    }
};

enum NxErrorCode {
    NXE_NO_ERROR = 0,
    NXE_INVALID_PARAMETER = 1,
    NXE_INVALID_OPERATION = 2,
    NXE_OUT_OF_MEMORY = 3,
    NXE_INTERNAL_ERROR = 4,
    NXE_ASSERTION = 107,
    NXE_DB_INFO = 205,
    NXE_DB_WARNING = 206,
    NXE_DB_PRINT = 208,
};

enum NxAssertResponse { NX_AR_CONTINUE, NX_AR_IGNORE, NX_AR_BREAKPOINT };

enum NxSDKCreateError { NXCE_NO_ERROR = 0, NXCE_SDK_NOT_FOUND, NXCE_WRONG_VERSION, NXCE_DESCRIPTOR_INVALID };

enum NxParameter { NX_PENALTY_FORCE = 0, NX_SKIN_WIDTH = 1, NX_DEFAULT_SLEEP_LIN_VEL_SQUARED = 2, NX_PARAMS_NUM_VALUES };

enum NxSimulationType { NX_SIMULATION_SW = 0, NX_SIMULATION_HW = 1 };

enum NxTimeStepMethod { NX_TIMESTEP_FIXED = 0, NX_TIMESTEP_VARIABLE = 1 };

enum NxSimulationStatus { NX_RIGID_BODY_FINISHED = 1 };

enum NxHeightFieldAxis { NX_X = 0, NX_Y = 1, NX_Z = 2 };

enum NxShapeType { NX_SHAPE_BOX, NX_SHAPE_CONVEX, NX_SHAPE_MESH, NX_SHAPE_CAPSULE };

enum NxMeshFlags { NX_MF_FLIPNORMALS = 1, NX_MF_16_BIT_INDICES = 2 };

enum NxConvexFlags { NX_CF_FLIPNORMALS = 1, NX_CF_16_BIT_INDICES = 2, NX_CF_COMPUTE_CONVEX = 4 };

enum NxBodyFlag { NX_BF_DISABLE_GRAVITY = 1, NX_BF_KINEMATIC = 128 };

// Debugger event categories; the game enables all of them.
constexpr NxU32 NX_DBG_EVENTMASK_EVERYTHING = 0xFFFFFFFF;
