// The fonts are carried with the interface: the till may be offline.
import '@/styles/inter.css'
import '@mdi/font/css/materialdesignicons.css'
