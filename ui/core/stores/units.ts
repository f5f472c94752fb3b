import { defineStore } from 'pinia'
import { unitsApi } from '@/core/api/units'
import { storeAction } from '@/core/stores/storeAction'
import { listOf } from '@/core/records/answers'
import type { Unit } from '@/core/types/catalogue'

export const useUnitsStore = defineStore('units', {
  state: () => ({
    units: [] as Unit[],
    loading: false,
    error: null as string | null,
  }),
  actions: {
    /** Loaded once for the interface's life; after a failure the list stays empty and the next call asks again. */
    async fetchUnits() {
      if (this.units.length > 0) return undefined
      return storeAction(this, () => unitsApi.getAll(), ({ units }) => {
        this.units = listOf(units) ?? []
      })
    },
    getUnitByValue(value: string): Unit | undefined {
      return this.units.find((unit) => unit.value === value)
    },
  },
})
