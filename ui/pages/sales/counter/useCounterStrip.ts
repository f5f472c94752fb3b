// The counter's creates, each on a lane of its own. A create whose outcome is not known once its
// first read-back is done moves "away" into the strip above the cart: it is read back there with
// its countdown (and its candidates, for the cashier to choose), while the cart takes the next
// customer. Such a create is kept on the device for its user until it is settled; the next visit
// of that user takes it up again before the cart is offered.
import { computed, effectScope, getCurrentScope, ref, shallowRef, watch, type EffectScope, type Ref } from 'vue'
import { useChanges, type ChangeLane } from '@/composables/useChanges'
import { useChangesStore } from '@/core/stores/changes'
import type { CreateKinds, CreateSnapshot } from './useCounterChanges'

/** The lane key of every counter create: the prefix, then what tells it from the others. */
export const CREATE_LANE = 'counter:sale:'

export type StripSale = {
  key: string
  lane: ChangeLane
  kinds: CreateKinds
  /** moved into the strip: the cart went on to the next customer */
  away: Ref<boolean>
  /** what was sent, while it is kept not known */
  sent: Readonly<Ref<CreateSnapshot | null>>
  scope: EffectScope | null
}

export function useCounterStrip(kindsFor: (away: () => boolean) => CreateKinds) {
  const changes = useChangesStore()
  // Lanes made later (on a press, after a read) belong to the counter's scope, and end with it.
  const parent = getCurrentScope()
  const sales = shallowRef<StripSale[]>([])
  let made = 0

  /** A create is on its way from the cart and not yet away: the cart waits for it. */
  const busy = computed(() => sales.value.some((sale) => !sale.away.value && sale.lane.locked.value))
  /** The creates in the strip, oldest first. */
  const away = computed(() => sales.value.filter((sale) => sale.away.value))

  function remove(sale: StripSale) {
    sales.value = sales.value.filter((entry) => entry !== sale)
    sale.scope?.stop()
  }

  function laneOf(key: string, isAway: boolean): StripSale {
    // Outside a component nothing would stop a lane's timers: such lanes read back when asked.
    const scope = parent ? (parent.run(() => effectScope()) ?? null) : null
    const build = () => {
      const awayRef = ref(isAway)
      const kinds = kindsFor(() => awayRef.value)
      const lane = useChanges(key)
      const sent = computed(() => (changes.unsettled[key]?.sent as CreateSnapshot | undefined) ?? null)
      const sale: StripSale = { key, lane, kinds, away: awayRef, sent, scope }
      // Settled (held, refused or not held): it leaves the strip.
      watch(
        () => lane.locked.value,
        (locked) => {
          if (!locked) remove(sale)
        },
      )
      return sale
    }
    const sale = scope ? scope.run(build)! : build()
    sales.value = [...sales.value, sale]
    return sale
  }

  /** A lane for a new create from the cart. */
  function open(): StripSale {
    let key = `${CREATE_LANE}${Date.now()}`
    while (changes.unsettled[key] || sales.value.some((sale) => sale.key === key)) key = `${CREATE_LANE}${Date.now()}-${++made}`
    return laneOf(key, false)
  }

  /** The create could not be settled at once: the strip keeps it, the cart is free. */
  function moveAway(sale: StripSale) {
    if (sale.lane.unsettled.value) sale.away.value = true
    else remove(sale)
  }

  /** Takes up the creates this user left not known (on an earlier visit, before a reload, a restart or a sign-out). */
  async function resume(): Promise<void> {
    const kept = Object.keys(changes.unsettled).filter((key) => key.startsWith(CREATE_LANE) && !sales.value.some((sale) => sale.key === key))
    await Promise.all(
      kept.map(async (key) => {
        const sale = laneOf(key, true)
        const { save, payCreate, completePaid } = sale.kinds
        const result = await sale.lane.resume([save, payCreate, completePaid])
        if (result === null || !sale.lane.locked.value) remove(sale)
      }),
    )
  }

  return { sales, away, busy, open, moveAway, resume }
}

export type CounterStrip = ReturnType<typeof useCounterStrip>
