// `make property-seeds` runs the properties under seeds it picks and prints, so a failure replays
// with VELMORA_PROPERTY_SEED=<seed>; without it each property draws its own seed.
import { fc } from '@fast-check/vitest'

const seed = process.env.VELMORA_PROPERTY_SEED
if (seed !== undefined && seed !== '') fc.configureGlobal({ seed: Number(seed) })
